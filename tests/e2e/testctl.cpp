// The end-to-end scripts' client of the test build's command channel: sends
// its words as one command to the socket MIRUTASU_TEST_CONTROL names, prints
// the answer's text and ends with 0 for "ok", 1 for "error", 2 when the
// program cannot be reached or gives no answer within 30 s. Usage: testctl COMMAND [ARGUMENT...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* path = std::getenv("MIRUTASU_TEST_CONTROL");
    if (!path || !*path || argc < 2) {
        std::fputs("usage: MIRUTASU_TEST_CONTROL=SOCKET testctl COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) {
        std::fputs("testctl: the socket path is too long\n", stderr);
        return 2;
    }
    std::strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("testctl: the program's channel");
        return 2;
    }
    // A program that stops answering fails the command, not the whole run's time limit.
    const timeval limit{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string line = argv[1];
    for (int i = 2; i < argc; ++i)
        line += std::string(" ") + argv[i];
    line += '\n';
    for (size_t sent = 0; sent < line.size();) {
        const ssize_t n = write(fd, line.data() + sent, line.size() - sent);
        if (n <= 0) {
            std::perror("testctl: sending");
            return 2;
        }
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n')
        answer += c;
    close(fd);
    if (answer == "ok" || answer.rfind("ok ", 0) == 0) {
        if (answer.size() > 3) std::puts(answer.c_str() + 3);
        return 0;
    }
    if (answer.empty()) {
        std::fputs("testctl: the program gave no answer (closed the channel, or 30 s passed)\n", stderr);
        return 2;
    }
    std::fprintf(stderr, "testctl: %s\n", answer.c_str());
    return 1;
}
