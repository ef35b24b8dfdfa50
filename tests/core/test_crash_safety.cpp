// A process killed at any moment of a save leaves the previous document or the new one, whole:
// the replacement of the progress file is atomic. (That the new file is flushed before the
// rename is checked by the ordering test of the save's file layer.)

#ifndef _WIN32

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "core/atomic_file.hpp"
#include "core/progress.hpp"
#include "fixtures.hpp"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

constexpr int KILLS = 200;
constexpr int MAX_DELAY_US = 20000;
constexpr int PRELOADED = 400;  // records in the first document, so that each save takes a while

// The saver's document n holds "counter": n and the records Q-1 .. Q-n besides the preloaded ones.
Json first_document() {
    Json doc = Progress::empty_document();
    for (int i = 0; i < PRELOADED; ++i)
        doc["questions"]["PRE-" + std::to_string(i)] = {{"seen", 1}, {"correct", 1}, {"box", 1}, {"history", {1}}, {"last", 1.5}};
    doc["counter"] = 0;
    return doc;
}

// Saves documents counter + 1, counter + 2, ... until killed, writing each counter to the
// pipe once its save has returned.
[[noreturn]] void run_saver(const fs::path& path, int report) {
    try {
        test::FakeClock clock;
        Progress progress(path, clock, real_file_ops());
        for (long long n = progress.data.at("counter").get<long long>() + 1;; ++n) {
            progress.data["counter"] = n;
            progress.record("Q-" + std::to_string(n), n % 2 == 0);
            progress.save();
            if (write(report, &n, sizeof n) != sizeof n) _exit(2);
        }
    } catch (...) {
        _exit(1);
    }
}

// The counter of the last save that the saver reported, or fallback when it reported none.
long long last_reported(int report, long long fallback) {
    long long n = fallback, value = 0;
    while (read(report, &value, sizeof value) == sizeof value) n = value;
    return n;
}

// The counter of the document at path, after checking that it is one whole document of the saver.
long long whole_document_counter(const fs::path& path) {
    const Json doc = parse_json_strict(read_file_bytes(path));
    const long long counter = doc.at("counter").get<long long>();
    EXPECT_EQ(doc.at("questions").size(), static_cast<std::size_t>(PRELOADED + counter));
    if (counter > 0) {
        EXPECT_TRUE(doc["questions"].contains("Q-" + std::to_string(counter)));
    }
    return counter;
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewDocument) {
    test::TempDir dir;
    const fs::path path = dir.path() / "progress_cbet.json";
    replace_file_atomically(path, dir.path() / "first.tmp", write_progress_layout(first_document(), "\n"), real_file_ops());

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, MAX_DELAY_US);
    long long counter = 0;
    int new_document = 0, before_rename = 0, partial = 0;
    for (int kill_no = 0; kill_no < KILLS; ++kill_no) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(report[0]);
            run_saver(path, report[1]);
        }
        close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, exit code " << WEXITSTATUS(status);
        const long long done = last_reported(report[0], counter);
        close(report[0]);

        SCOPED_TRACE("kill " + std::to_string(kill_no) + " of seed " + std::to_string(seed));
        ASSERT_NO_THROW(counter = whole_document_counter(path));
        ASSERT_TRUE(counter == done || counter == done + 1) << "file holds " << counter << ", last save reported " << done;
        new_document += counter == done + 1;
        fs::path tmp = path;
        tmp += ".tmp";
        if (fs::exists(tmp)) {
            ++before_rename;
            try {
                parse_json_strict(read_file_bytes(tmp));
            } catch (const JsonError&) {
                ++partial;
            }
        }
    }
    // How often each moment was hit, for the record.
    std::printf("%d kills, %lld saves completed; killed before a rename %d times (%d with the new file partly written), "
                "after a rename but before its report %d times\n",
                KILLS, counter, before_rename, partial, new_document);
}

}  // namespace
}  // namespace varnelle

#endif
