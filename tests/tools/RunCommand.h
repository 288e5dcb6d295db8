// Runs the built zemjs as a user runs it, for the tests of the command: arguments in,
// exit status and both streams out; with the time zone fixed so that dates print alike.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace command_run {

struct Outcome {
    int status = -1;  // the exit status, or -1 when the command did not exit
    std::string out;  // standard output (with standard error when merged)
    std::string err;
};

// The child's environment: this one's, with the time zone fixed so dates print alike.
inline std::vector<char *> childEnvironment(std::vector<std::string> &storage) {
    for (char **entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "TZ=", 3) != 0) storage.push_back(*entry);
    storage.push_back("TZ=UTC");
    std::vector<char *> pointers;
    for (std::string &entry : storage) pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

inline std::vector<char *> childArguments(const std::vector<std::string> &arguments, std::vector<std::string> &storage) {
    storage.push_back(ZEMJS_COMMAND);
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char *> pointers;
    for (std::string &word : storage) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The child's exit status, or -1 when it ended by a signal or had not ended within
// the time given; a child still running then is killed, so that no test can wait
// for ever on a command that hangs.
inline int exitStatusOf(pid_t child, int seconds = 120) {
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; (ended = waitpid(child, &status, WNOHANG)) == 0 && waited < seconds * 100; ++waited)
        usleep(10000);
    if (ended == 0) {
        ADD_FAILURE() << "the command did not end within " << seconds << " s and was killed";
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    if (ended != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Runs zemjs with the arguments and the text as standard input (a pipe, so no
// terminal); with merged, standard error goes where standard output goes; with an
// address space, the child may map no more bytes than that (as under ulimit -v).
inline Outcome runZemjs(const std::vector<std::string> &arguments, const std::string &input = "", bool merged = false,
                        rlim_t addressSpace = 0) {
    std::vector<std::string> argumentStorage, environmentStorage;
    std::vector<char *> argv = childArguments(arguments, argumentStorage);
    std::vector<char *> envp = childEnvironment(environmentStorage);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return Outcome{};
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(merged ? out[1] : err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        if (addressSpace != 0) {
            rlimit limit = {addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) != ssize_t(input.size())) ADD_FAILURE() << "input";
    close(in[1]);
    Outcome outcome;
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string *texts[2] = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0 && poll(streams, 2, 20000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[4096];
            ssize_t count = read(streams[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, size_t(count));
            } else {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd &stream : streams)
        if (stream.fd >= 0) close(stream.fd);
    outcome.status = exitStatusOf(child);
    return outcome;
}

inline std::string readText(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A folder of files for one test, removed after it.
class TestFolder {
public:
    TestFolder() {
        char pattern[] = "/tmp/zemjs-pages-XXXXXX";
        folder = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TestFolder() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;
    std::string file(const std::string &name, const std::string &text) const {
        std::filesystem::path path = std::filesystem::path(folder) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string folder;
};

}  // namespace command_run
