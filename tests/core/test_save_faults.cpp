// Saving when the real file system fails: the previous progress file stays as it was, the error
// is one line, nothing is lost from memory, and the next save that can succeed carries every
// answer. (The order of the save's steps, and a per-user folder removed while the program
// runs, are checked in test_progress_save.cpp.)

#ifndef _WIN32

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/atomic_file.hpp"
#include "core/platform.hpp"
#include "core/progress.hpp"
#include "fixtures.hpp"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

const std::string SAMPLE = test::read_file(fs::path(VARNELLE_TEST_DATA) / "progress_sample.json");

// What save threw, or "" when it did not throw a std::runtime_error.
std::string save_error(Progress& progress) {
    try {
        progress.save();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

bool one_line(const std::string& message) { return !message.empty() && message.find_first_of("\r\n") == std::string::npos; }

// Bytes of a file, or of every file under a folder with their names.
std::string snapshot(const fs::path& path) {
    if (!fs::is_directory(path)) return test::read_file(path);
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(path))
        all += path_text(entry.path()) + "\n" + (entry.is_regular_file() ? test::read_file(entry.path()) : "") + "\n";
    return all;
}

class SaveFaults : public ::testing::Test {
public:  // the fault table reaches in
    Progress open() { return Progress(path, clock, real_file_ops()); }
    fs::path tmp() const {
        fs::path p = path;
        p += ".tmp";
        return p;
    }
    // Every answer given so far is in the file.
    void expect_on_disk(const std::vector<std::string>& ids, const std::string& what) {
        const Progress reopened = open();
        for (const std::string& id : ids) EXPECT_TRUE(reopened.q(id)) << what << ": " << id;
    }

    test::TempDir dir;
    fs::path user = dir.path() / "Varnelle";
    fs::path path = user / "progress_cbet.json";
    test::FakeClock clock;
};

TEST_F(SaveFaults, AFailedSaveKeepsTheFileAndTheNextOneCarriesEveryAnswer) {
    struct Case {
        const char* what;
        std::function<void(SaveFaults&)> inject;
        std::function<void(SaveFaults&)> repair;
    };
    const Case cases[] = {
        {"a folder at the temporary path",
         [](SaveFaults& t) { test::write_file(t.tmp() / "inner", "in the way"); },
         [](SaveFaults& t) { fs::remove_all(t.tmp()); }},
        {"the progress file replaced by a folder",
         [](SaveFaults& t) {
             fs::remove(t.path);
             test::write_file(t.path / "inner", "someone's folder");
         },
         [](SaveFaults& t) { fs::remove_all(t.path); }},
        {"the per-user folder replaced by a file",
         [](SaveFaults& t) {
             fs::remove_all(t.user);
             test::write_file(t.user, "a file where the folder was");
         },
         [](SaveFaults& t) { fs::remove(t.user); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(user);
        test::write_file(path, SAMPLE);
        Progress progress = open();
        progress.record("A1", true);
        progress.save();

        progress.record("A2", false);
        c.inject(*this);
        const std::string before = snapshot(path);
        const std::string error = save_error(progress);
        EXPECT_TRUE(one_line(error)) << c.what << ": '" << error << "'";
        EXPECT_EQ(snapshot(path), before) << c.what;
        EXPECT_TRUE(progress.q("A2")) << c.what << ": the change stays in memory";

        c.repair(*this);
        progress.record("A3", true);
        progress.save();
        expect_on_disk({"S-12", "A1", "A2", "A3"}, c.what);
    }
}

// A disk that fills up part way: a child process may write only FILE_LIMIT bytes per file. The
// child reports its failed save through a pipe and, once the parent has checked the file and let
// it go on, its next save through its exit code.
TEST_F(SaveFaults, AFullDiskLeavesThePreviousFileIntact) {
    constexpr rlim_t FILE_LIMIT = 16 * 1024;
    constexpr int RECORDS = 1000;  // about 100 KB of layout
    enum Outcome { FAILED_CLEANLY = 0, SAVED_ALTHOUGH_FULL = 10, MESSAGE_NOT_ONE_LINE, CHANGE_LOST, SECOND_SAVE_FAILED, OTHER };
    test::write_file(path, SAMPLE);
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(to_parent[0]);
        close(to_child[1]);  // so that the read below ends should the parent end first
        const auto stage = [&](int outcome) {
            const char byte = static_cast<char>(outcome);
            if (write(to_parent[1], &byte, 1) != 1 || outcome != FAILED_CLEANLY) _exit(outcome);
        };
        try {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of ending the process
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t hard = limit.rlim_max;
            limit.rlim_cur = FILE_LIMIT;
            setrlimit(RLIMIT_FSIZE, &limit);

            Progress progress = open();
            for (int i = 0; i < RECORDS; ++i) progress.record("BIG-" + std::to_string(i), i % 3 != 0);
            const std::string error = save_error(progress);
            if (error.empty()) stage(SAVED_ALTHOUGH_FULL);
            if (!one_line(error)) stage(MESSAGE_NOT_ONE_LINE);
            if (!progress.q("BIG-999")) stage(CHANGE_LOST);
            stage(FAILED_CLEANLY);

            char go = 0;
            if (read(to_child[0], &go, 1) != 1) _exit(OTHER);
            limit.rlim_cur = hard;  // the disk has room again
            setrlimit(RLIMIT_FSIZE, &limit);
            progress.record("AFTER", true);
            _exit(save_error(progress).empty() ? FAILED_CLEANLY : SECOND_SAVE_FAILED);
        } catch (...) {
            _exit(OTHER);
        }
    }

    close(to_parent[1]);
    close(to_child[0]);
    char first = OTHER;
    const bool reported = read(to_parent[0], &first, 1) == 1;
    EXPECT_TRUE(reported && first == FAILED_CLEANLY) << "outcome " << int(first);
    EXPECT_EQ(test::read_file(path), SAMPLE);
    std::error_code ec;
    const auto written = fs::file_size(tmp(), ec);
    EXPECT_TRUE(!ec && written > 0 && written <= FILE_LIMIT) << "the save started writing and was cut off: " << written;

    const char go = 1;
    if (reported && first == FAILED_CLEANLY) {  // else the child has ended
        EXPECT_EQ(write(to_child[1], &go, 1), 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(to_parent[0]);
    close(to_child[1]);
    ASSERT_TRUE(WIFEXITED(status));
    if (!reported || first != FAILED_CLEANLY) return;
    EXPECT_EQ(WEXITSTATUS(status), FAILED_CLEANLY);
    const Progress reopened = open();
    EXPECT_EQ(reopened.data["questions"].size(), RECORDS + 2u);
    EXPECT_TRUE(reopened.q("S-12"));
    EXPECT_TRUE(reopened.q("BIG-0"));
    EXPECT_TRUE(reopened.q("AFTER"));
}

}  // namespace
}  // namespace varnelle

#endif
