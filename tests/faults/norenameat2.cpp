// Runs a program as on a file system that knows no RENAME_NOREPLACE (some network ones): a
// seccomp filter makes renameat2 with that flag fail with EINVAL, as such a file system answers,
// so the program's move without replacing takes its fallback. Other calls are left alone.
//
// Usage: faults_norenameat2 PROGRAM [ARGUMENT...]
// Exits 3 when the filter cannot be put in place, else as the program does.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool refuseNoReplace() {
    // The flags are the fifth argument; the program's own calls use the native system-call table.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: faults_norenameat2 PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    if (!refuseNoReplace()) {
        std::perror("faults_norenameat2: no seccomp filter");
        return 3;
    }
    // The filter answers before the file system is asked: a name that does not exist gives
    // EINVAL, not ENOENT.
    if (::renameat2(AT_FDCWD, "/nonexistent/a", AT_FDCWD, "/nonexistent/b", RENAME_NOREPLACE) ==
            0 ||
        errno != EINVAL) {
        std::fprintf(stderr, "faults_norenameat2: the filter is not in force\n");
        return 3;
    }
    ::execv(argv[1], argv + 1);
    std::perror("faults_norenameat2: cannot start the program");
    return 3;
}
