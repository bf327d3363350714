#include "app/mainwindow.h"

#include "app/windowparts.h"

#include "backup/backup.h"
#include "backup/backupfile.h"
#include "common/identity.h"
#include "panels/cropbox.h"
#include "panels/panels.h"
#include "params/dates.h"
#include "record/backuprecord.h"
#include "ui/inputmethod.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>
#include <cstdio>

namespace ostrevan {

主界面::主界面(QMainWindow* master, QDate today, const QDir& dir, const QDateTime& now)
    : master(master), today_(today), dir_(dir), now_(now) {
    contents_ = makeContents(master);
    setParent(contents_);
    setFixedHeight(0); // the frame is placed under the menu bar but never holds anything
    contents_->layout()->addWidget(this);
    create_widgets();
}

void 主界面::create_widgets() {
    createMenu();
    createSponsorLine();
    createFieldPanel();
    createPlantingPanel();
    createButtonPanel();
    createResultArea();
    attachChecks();
    restoreInputs();
    setRotationCaption();
    applyDateSteps();
    checks.cancelPendingFocus();
    followInputMethods(master);
    生育天数->setFocus(Qt::OtherFocusReason);
    生育天数->selectAll();
}

void 主界面::createMenu() {
    mainmenubar = makeMenuBar(master, [this](Topic topic) { runClicked(topic); });
}

void 主界面::createSponsorLine() {
    fund_label = makeSponsorLine(contents_);
}

void 主界面::createFieldPanel() {
    const ParameterPanel panel = makeFieldPanel(contents_);
    field_frame = panel.frame;
    bindInputs(panel);
}

void 主界面::createPlantingPanel() {
    const PlantingPanel panel = makePlantingPanel(contents_, pH);
    planting_frame = panel.frame;
    轮作作物 = panel.crop;
    label生育天数 = panel.growthDaysCaption;
    生育天数 = panel.growthDays;
    label轮作品种 = panel.rotationCaption;
    bindInputs(panel);
    生育天数V.bind(生育天数);
    label轮作品种V.bind(label轮作品种);
    轮作作物->onPicked([this] { rotatingcrop(); });
    // A press that moves the focus into the drop-down runs the check of the entry it leaves; where
    // that fails, the focus goes back there and the list stays closed.
    轮作作物->openOnlyIf([this] { return !checks.isMovingFocus(); });
}

void 主界面::createButtonPanel() {
    function_frame =
        makeButtonPanel(contents_, 轮作品种, [this](Topic topic) { runClicked(topic); });
}

// A button or menu entry takes no focus: the text being composed in the entry with the focus
// would stay out of what the operation reads, though the entry shows it.
void 主界面::runClicked(Topic topic) {
    commitComposition();
    (this->*operationOf(topic))();
}

void 主界面::createResultArea() {
    textResult = makeResultArea(contents_);
    showText(textResult, welcomeLine(), TextStyle::LargeBold);
}

// Takes over the panel's widgets as the fields of the saved inputs it holds.
void 主界面::bindInputs(const ParameterPanel& panel) {
    for (const InputRow& row : inputTable()) {
        QLineEdit* entry = panel.entry(row.input);
        if (!entry)
            continue;
        const InputFields fields = fieldsOf(row.input);
        if (fields.caption)
            *fields.caption = panel.caption(row.input);
        if (fields.entry)
            *fields.entry = entry;
        fields.value->bind(entry);
    }
}

主界面::InputFields 主界面::fieldsOf(Input input) {
    switch (input) {
    case Input::Area:
        return {&field_area_label, &field_area, &field_areaV};
    case Input::Nitrogen:
        return {&labelN, &N, &NV};
    case Input::Phosphorus:
        return {&labelP, &P, &PV};
    case Input::Potassium:
        return {&labelK, &K, &KV};
    case Input::Calcium:
        return {&LabelCa, &Ca, &CaV};
    case Input::OrganicMatter:
        return {&labelOM, &OM, &OMV};
    case Input::PH:
        return {&labelpH, &pH, &pHV};
    case Input::SowingDate:
        return {&播种日期_label, &播种日期, &播种日期V};
    case Input::PeanutVariety:
        return {&label花生品种, &花生品种, &花生品种V};
    case Input::RotationCrop:
        return {&label轮作作物, nullptr, &轮作作物V};
    case Input::RotationVariety:
        return {nullptr, &轮作品种, &轮作品种V};
    }
    Q_UNREACHABLE();
}

TextValue& 主界面::valueOf(Input input) {
    return *fieldsOf(input).value;
}

void 主界面::备份() {
    BackupValues values;
    for (const InputRow& row : inputTable())
        values[std::size_t(row.input)] = valueOf(row.input).get();
    // A save that cannot be written is dropped, and the old file stays whole; the window says
    // nothing, standard error says why, once for each reason.
    QString why;
    if (saveBackup(dir_, values, &why) || saveFailuresTold_.contains(why))
        return;
    saveFailuresTold_.insert(why);
    std::fprintf(stderr, "%s: not saved: %s\n", qPrintable(backupFileName()), qPrintable(why));
}

void 主界面::restoreInputs() {
    const std::optional<QStringList> restored = restoreAtStart(dir_, now_);
    if (!restored)
        return;
    // In file order, each through its text value: a changed checked entry runs its check at once,
    // seeing the values restored so far.
    for (qsizetype i = 0; i < restored->size() && i < inputCount; ++i)
        valueOf(Input(i)).set(restored->at(i));
}

void 主界面::applyDateSteps() {
    const DateSteps steps = runDateSteps(播种日期V.get(), today());
    播种日期V.set(steps.sowingDate);
    生育天数V.set(steps.growthDays);
}

// By the start's rule, for a date of ten characters, which the steps keep as they are: the days
// since it, or none where it is no date. While the text has another length (possible once the
// date's check is off) the days stay as they were.
void 主界面::countGrowthDays() {
    const QString date = 播种日期V.get();
    if (!passesCheck(EntryCheck::TenCharacters, date))
        return;
    生育天数V.set(runDateSteps(date, today()).growthDays);
}

QDate 主界面::today() const {
    return today_.addDays(startedOn_.daysTo(QDate::currentDate()));
}

主界面* setUpMainWindow(QMainWindow& window, QDate today, const QDir& dir, const QDateTime& now) {
    auto* ui = new 主界面(&window, today, dir, now);
    dressWindow(window);
    return ui;
}

} // namespace ostrevan
