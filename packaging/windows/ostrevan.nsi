; The Windows installer. Built by scripts/windows-release.sh, which defines VERSION, SOURCE_DIR
; (the gathered program folder), ICON and OUTFILE.
;
; Installs for the current user (no administrator rights; %LOCALAPPDATA%\Programs\Ostrevan) or for
; all users (Program Files); silent installs choose with /CurrentUser or /AllUsers.
; The program keeps its inputs in the folder it is started in; the installed program, started in its
; own folder (which Program Files does not let a normal user write to), in the user's
; Documents\Ostrevan.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP_NAME "Ostrevan"
!define APP_TITLE "花生轮作高产栽培"
!define PUBLISHER "Lanxi Provincial Academy of Agricultural Sciences"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_NAME}"
!define SETTINGS_KEY "Software\${APP_NAME}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP_NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include x64.nsh

Name "${APP_TITLE} (${APP_NAME})"
OutFile "${OUTFILE}"
BrandingText "${APP_NAME} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=2052 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=2052 "FileDescription" "${APP_TITLE} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "© ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram

!insertmacro MUI_PAGE_LICENSE "${SOURCE_DIR}\licenses\NOTICE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${APP_TITLE} 需要 64 位 Windows 10 或更高版本。" /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Function StartProgram
    ; The finish page runs the program as the installing user, started like its shortcuts.
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\ostrevan.exe"'
FunctionEnd

Section "Install"
    SetOutPath "$INSTDIR"
    File /r "${SOURCE_DIR}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; A shortcut's "start in" folder is the output folder when it is made: the installation
    ; folder, which is there as long as the program is. Windows does not start a shortcut whose
    ; start-in folder is missing, and does not follow a folder that was moved (OneDrive's backup
    ; of Documents moves Documents). Started there, the program keeps the inputs in the user's
    ; Documents\Ostrevan, found anew at every start.
    CreateShortCut "$SMPROGRAMS\${APP_TITLE}.lnk" "$INSTDIR\ostrevan.exe" "" "$INSTDIR\ostrevan.exe" 0
    CreateShortCut "$DESKTOP\${APP_TITLE}.lnk" "$INSTDIR\ostrevan.exe" "" "$INSTDIR\ostrevan.exe" 0

    WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP_TITLE} (${APP_NAME})"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ostrevan.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The user's inputs (Ostrevanbackdata.txt in Documents\Ostrevan) are the user's: they stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\${APP_TITLE}.lnk"
    Delete "$DESKTOP\${APP_TITLE}.lnk"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\translations"
    RMDir /r "$INSTDIR\licenses"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\ostrevan.exe"
    Delete "$INSTDIR\qt.conf"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    DeleteRegKey SHCTX "${SETTINGS_KEY}"
SectionEnd
