// Saves killed at random moments: a child process saves a quotation, a custom
// discount file and the settings store over and over, and is killed with SIGKILL.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "catalog/Discounts.h"
#include "catalog/QuoteModel.h"
#include "library/Files.h"
#include "library/FindFile.h"
#include "platform/SettingsStore.h"
#include "tests/TestHome.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// The tag goes into the company name and into every part number and description, so the old and
// new revisions differ throughout; groups change every 50 lines.
void FillQuote(TQuoteList& q, int lines, const std::string& tag) {
    q.ContactInfo()->SetText(TContactInformation::cfCompanyName, "Harbour Works " + tag);
    for (int i = 0; i < lines; ++i) {
        TLOMQuoteEntry* e = q.AddNew();
        e->SetPartNoText("HW-" + std::to_string(i) + "-" + tag);
        e->SetDesc("Galvanised bracket, line " + std::to_string(i) + " of the " + tag + " revision");
        e->SetUSPrice(10.5 + i);
        e->SetQuantity(1 + i % 7);
        e->SetGroup("Group " + std::to_string(i / 50));
    }
}

// Every third item, those with i % 3 == 0, is a node item and the rest are part items; the two
// versions differ in count and rate.
void FillDiscount(TCustomDiscount& d, int items, double rate) {
    d.SetName("Harbour schedule");
    for (int i = 0; i < items; ++i)
        d.AddItem(i % 3 ? TPartDiscountItem::StaticClass() : TNodeDiscountItem::StaticClass(),
                  "HW-" + std::to_string(i), rate);
}

// Writes keys × 8 string values between BeginUpdate and EndUpdate.
void FillSettings(TSettingsStore& s, int keys, const std::string& tag) {
    s.BeginUpdate();
    for (int k = 0; k < keys; ++k)
        for (int v = 0; v < 8; ++v)
            s.WriteString("HKCU\\Software\\Velmar\\Test\\Key" + std::to_string(k), "Value" + std::to_string(v),
                          tag + " " + std::to_string(k * v));
    s.EndUpdate();
}

}  // namespace

// A forked child saves the three files over and over and is killed at a random moment. After each
// kill, every file must equal its old or its new image, and any leftover must be a hidden
// temporary, at most one per file.
TEST(InterruptedSave, KilledSavesLeaveOldOrNewContentAndNoDataLikeTemporaries) {
    TTestHome home("killed-save");
    const fs::path dir = home.dir / "saves";
    fs::create_directories(dir);
    const std::string quotePath = (dir / "Harbour.otq").string();
    const std::string discountPath = (dir / "Harbour.otdf").string();
    const std::string settingsPath = (dir / "registry.ini").string();

    // Two versions of each file, of different sizes, so that a torn file matches neither.
    TQuoteList oldQuote, newQuote;
    FillQuote(oldQuote, 4000, "old");
    FillQuote(newQuote, 4500, "new");
    TCustomDiscount oldDiscount, newDiscount;
    FillDiscount(oldDiscount, 3000, 0.1);
    FillDiscount(newDiscount, 3300, 0.2);
    // Both stores point at the same path; only Save writes it, and which store saves decides the
    // content.
    TSettingsStore oldSettings(settingsPath);
    FillSettings(oldSettings, 300, "old");
    TSettingsStore newSettings(settingsPath);
    FillSettings(newSettings, 330, "new");

    auto saveOne = [&](int file, bool fresh) {
        if (file == 0) (fresh ? newQuote : oldQuote).SaveToFile(quotePath);
        if (file == 1) (fresh ? newDiscount : oldDiscount).SaveToFile(discountPath);
        if (file == 2) (fresh ? newSettings : oldSettings).Save();
    };
    auto saveAll = [&](bool fresh) {
        for (int file = 0; file < 3; ++file) saveOne(file, fresh);
    };
    struct Versions {
        std::string path, older, newer;
    };
    std::vector<Versions> files = {{quotePath, "", ""}, {discountPath, "", ""}, {settingsPath, "", ""}};
    // The new images are recorded first, then the old ones, and the old save is timed to size the
    // kill window.
    saveAll(true);
    for (Versions& f : files) f.newer = ReadFileBytes(f.path);
    const auto started = std::chrono::steady_clock::now();
    saveAll(false);
    const auto cycle = std::chrono::steady_clock::now() - started;
    for (Versions& f : files) {
        f.older = ReadFileBytes(f.path);
        // The versions must differ, and each file must be over 20000 bytes so that a save lasts
        // long enough to be interrupted.
        ASSERT_NE(f.older, f.newer) << f.path;
        ASSERT_GT(f.older.size(), 20000u) << f.path;
    }

    // Kill moments spread over a round of saves (at most 50 ms, to keep the test
    // short on slow builds), and each child starts with another file, so that every
    // step of every save (building the bytes, writing, syncing, renaming) gets hit.
    const auto spread = std::clamp<std::chrono::microseconds>(
        std::chrono::duration_cast<std::chrono::microseconds>(cycle), std::chrono::microseconds(2000),
        std::chrono::microseconds(50000));
    // The seed is attached to every failure message through SCOPED_TRACE.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, spread.count());

    const char* const dataMasks[] = {"*.otq", "*.eqt", "*.otd", "*.otdf", "*.ini", "*.txt", "*.csv"};
    int leftovers = 0, oldSeen = 0, newSeen = 0;
    // A few hundred rounds, fewer where forking is slow (sanitizer builds): the
    // test stays within about 20 s.
    const int rounds = 300;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Stops early after the first failure or at the deadline.
    for (int round = 0; round < rounds && !HasFailure() && std::chrono::steady_clock::now() < deadline; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                // k starts at the round number, so each child begins with a different file. The
                // file is k % 3, and the content switches between new and old every three saves:
                // in round 4, k = 4 and 5 save old content, and k = 6 starts new content with the
                // quotation. An exception ends the child with status 3, which fails the SIGKILL
                // check.
                for (long k = round;; ++k) saveOne(static_cast<int>(k % 3), (k / 3) % 2 == 0);
            } catch (...) {
                ::_exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaps the child, so the files are checked only after it has really stopped.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child failed: " << status;

        for (const Versions& f : files) {
            const std::string now = ReadFileBytes(f.path);
            // A torn file would match neither recorded image.
            EXPECT_TRUE(now == f.older || now == f.newer)
                << f.path << " is torn after round " << round << " (" << now.size() << " bytes)";
            (now == f.older ? oldSeen : newSeen) += 1;
        }
        // Counts temporaries by the target they start with, "." + name + ".".
        std::map<std::string, int> perTarget;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name == "Harbour.otq" || name == "Harbour.otdf" || name == "registry.ini") continue;
            ++leftovers;
            EXPECT_EQ(name[0], '.') << name << " is not hidden";
            for (const char* mask : dataMasks) EXPECT_FALSE(MatchesFileMask(name, mask)) << name << " looks like " << mask;
            for (const char* target : {"Harbour.otq", "Harbour.otdf", "registry.ini"})
                if (name.rfind("." + std::string(target) + ".", 0) == 0) ++perTarget[target];
        }
        // The next save of a file removes what an earlier killed save of it left.
        for (const auto& [target, count] : perTarget) EXPECT_LE(count, 1) << target << " after round " << round;
    }
    // Otherwise the kills never landed inside a save and nothing was shown.
    EXPECT_GT(leftovers, 0);
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);

    // An uninterrupted round must remove every leftover temporary.
    saveAll(true);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Harbour.otdf", "Harbour.otq", "registry.ini"}));
}

// A temporary locked by another save survives the next save and is removed by the first save after
// it is unlocked.
TEST(InterruptedSave, ATemporaryStillBeingWrittenIsLeftAlone) {
    TTestHome home("busy-save");
    const std::string target = home.Path("Harbour.otq");
    const std::string busy = home.Path(".Harbour.otq.a1B2c3.tmp");
    home.Write(".Harbour.otq.a1B2c3.tmp", "half");
    // Another process's save holds its temporary locked while it writes.
    const int fd = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // The save succeeds while the locked temporary stays.
    WriteFileAtomic(target, "first");
    EXPECT_TRUE(fs::exists(busy));
    ::close(fd);
    // With the lock released by close, this save removes the temporary.
    WriteFileAtomic(target, "second");
    EXPECT_FALSE(fs::exists(busy));
    EXPECT_EQ(ReadFileBytes(target), "second");
}
