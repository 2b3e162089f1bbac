// A whole program, started on a given folder, that saves its settings as the
// quit does, for the tests that interrupt a save from outside:
//
//   settings_saver DIR once TEXT [--kill-at N] [--file-size BYTES] [--no-override]
//       sets the fare folder to TEXT and saves once. --kill-at N kills the
//       process (SIGKILL, as an outside kill would) just before the N-th file
//       system step of the save: each write to a file, each sync, each link and
//       each rename. --file-size lets no file grow past BYTES, as a full disk
//       would. --no-override takes away root's right to write where the file
//       modes forbid it, so a read-only folder is read-only for root too.
//       Prints "steps N" (the steps the save took) and each message box's text.
//   settings_saver DIR loop TEXT_A TEXT_B
//       saves with TEXT_A, prints "ready", then saves with TEXT_B, TEXT_A, ...
//       until it is killed.
//   settings_saver DIR session TEXT [--no-override]
//       a whole run: starts, prints the start's messages and "started", waits
//       for a line on its input (the test changes the folder meanwhile), then
//       sets the fare folder to TEXT, quits as the operator's 「はい」 does and
//       prints the quit's messages.
//
// The message boxes and the other seams are the tests' fakes; everything of
// the settings file is the program's own.
#include "Fakes.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/mdlIniIoEx.h"

#include <QApplication>
#include <QStyleFactory>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool saving = false;
int steps = 0;
int killAt = 0;

// One file system step of the save: the process dies here when told to.
void step() {
    if (!saving) return;
    if (++steps == killAt) ::kill(::getpid(), SIGKILL);
}

bool regularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

template <class F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void dropOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[0].effective &= ~(1u << cap);
        data[0].permitted &= ~(1u << cap);
    }
    ::syscall(SYS_capset, &header, data);
}

void printMessages(const testing_support::TestServices& services) {
    for (const auto& m : services.messages.shown) {
        QString text = m.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
        std::printf("message %s\n", text.toUtf8().constData());
    }
}

} // namespace

// The steps of a save, seen from inside the process: the program's own file
// code calls these, and they pass through to the C library.
extern "C" {
ssize_t write(int fd, const void* buf, size_t n) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (saving && regularFile(fd)) step();
    return next(fd, buf, n);
}
int fdatasync(int fd) {
    static const auto next = real<int (*)(int)>("fdatasync");
    step();
    return next(fd);
}
int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    step();
    return next(fd);
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    step();
    return next(fromDir, from, toDir, to, flags);
}
int rename(const char* from, const char* to) {
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    step();
    return next(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    step();
    return next(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    step();
    return next(fromDir, from, toDir, to, flags);
}
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: settings_saver DIR once TEXT [options] | DIR loop TEXT_A TEXT_B\n");
        return 2;
    }
    testing_support::TestServices services;
    platform::Services here;
    here.location = {args[1], QStringLiteral("MFD-3010")};
    platform::ServicesScope scope(here);

    // A session's start already runs without root's rights.
    if (args[2] == QLatin1String("session") && args.contains(QStringLiteral("--no-override"))) dropOverride();
    windows::Program program;
    program.start();
    printMessages(services);
    services.messages.shown.clear();
    auto save = [&](const QString& text) {
        program.optionValues().dataFolder.FareDataFolder = text;
        saving = true;
        program.ini().SaveSettings();
        saving = false;
    };

    if (args[2] == QLatin1String("session")) {
        std::printf("started\n");
        std::fflush(stdout);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin)) return 3;
        program.optionValues().dataFolder.FareDataFolder = args[3];
        bool ended = false;
        program.onEnd = [&] { ended = true; };
        program.frmCtl()->Form_QueryUnload();
        printMessages(services);
        std::printf(ended ? "ended\n" : "still running\n");
        std::fflush(stdout);
        return 0;
    }

    if (args[2] == QLatin1String("loop") && args.size() >= 5) {
        save(args[3]);
        std::printf("ready\n");
        std::fflush(stdout);
        for (int i = 0;; ++i)
            save(args[i % 2 == 0 ? 4 : 3]);
    }

    for (int i = 4; i < args.size(); ++i) {
        const bool valued = i + 1 < args.size();
        if (args[i] == QLatin1String("--kill-at") && valued) {
            killAt = args[++i].toInt();
        } else if (args[i] == QLatin1String("--file-size") && valued) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlim_t bytes = args[++i].toULongLong();
            rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        } else if (args[i] == QLatin1String("--no-override")) {
            dropOverride();
        }
    }
    save(args[3]);
    std::printf("steps %d\n", steps);
    printMessages(services);
    std::fflush(stdout);
    // At once, as the quit does: nothing else may touch the folder.
    std::_Exit(0);
}
