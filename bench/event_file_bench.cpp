// Loading and saving a full database (500 events, 30 programs: 310,307 bytes) against the raw
// work on the same bytes: a plain read of the file into a buffer, and writing the same bytes to
// a temporary file, syncing and renaming it. The ratios of the pairs are the figures that count,
// and the save under the event file's lock against the save alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/file_lock.h"
#include "shell/sample_database.h"

namespace kestal {
namespace {

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/kestal-bench-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~Folder() {
        std::remove((m_path + "/full.CAL").c_str());
        std::remove((m_path + "/raw.CAL").c_str());
        std::remove((m_path + "/.full.CAL.lock").c_str());
        ::rmdir(m_path.c_str());
    }
    std::string file(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

const Folder& folder() {
    static Folder f;
    return f;
}

const EventDatabase& fullDatabase() {
    static const auto database = [] {
        auto db = std::make_unique<EventDatabase>();
        makeSampleDatabase(*db, kMaxEvents, Date{22, 12, 2026}, kMaxPrograms);
        return db;
    }();
    return *database;
}

const std::string& fullFile() {
    static const std::string path = [] {
        const std::string p = folder().file("full.CAL");
        saveDatabase(p, fullDatabase(), kCurrentFileVersion);
        return p;
    }();
    return path;
}

void BM_RawRead(benchmark::State& state) {
    std::vector<uint8_t> buffer(400000);
    for (auto _ : state) {
        const int fd = ::open(fullFile().c_str(), O_RDONLY);
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 310307);
}
BENCHMARK(BM_RawRead);

void BM_LoadEventFile(benchmark::State& state) {
    auto database = std::make_unique<EventDatabase>();
    SilentReporter reporter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(loadEventFile(fullFile(), *database, reporter));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 310307);
}
BENCHMARK(BM_LoadEventFile);

// The load's own work without the file: where a slow load spends its time.
void BM_DecodeEventFile(benchmark::State& state) {
    const std::vector<uint8_t> bytes = encodeEventFile(fullDatabase(), kCurrentFileVersion);
    auto database = std::make_unique<EventDatabase>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeEventFile(bytes, *database));
    }
}
BENCHMARK(BM_DecodeEventFile);

void BM_RawAtomicWrite(benchmark::State& state) {
    const std::vector<uint8_t> bytes = encodeEventFile(fullDatabase(), kCurrentFileVersion);
    const std::string target = folder().file("raw.CAL");
    const std::string temporary = target + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), target.c_str());
    }
}
BENCHMARK(BM_RawAtomicWrite)->UseRealTime();

void BM_SaveDatabase(benchmark::State& state) {
    const std::string target = folder().file("full.CAL");
    for (auto _ : state) {
        benchmark::DoNotOptimize(saveDatabase(target, fullDatabase(), kCurrentFileVersion).ok);
    }
}
BENCHMARK(BM_SaveDatabase)->UseRealTime();

// A save as every saving process makes it: under the event file's lock, taken and released.
void BM_LockedSaveDatabase(benchmark::State& state) {
    const std::string target = folder().file("full.CAL");
    for (auto _ : state) {
        const FileLock lock = FileLock::forDatabase(target, kDatabaseLockWait);
        benchmark::DoNotOptimize(saveDatabase(target, fullDatabase(), kCurrentFileVersion).ok);
    }
}
BENCHMARK(BM_LockedSaveDatabase)->UseRealTime();

// The lock alone: opening the lock file, locking it and letting it go.
void BM_DatabaseLock(benchmark::State& state) {
    const std::string target = folder().file("full.CAL");
    for (auto _ : state) {
        const FileLock lock = FileLock::forDatabase(target, kDatabaseLockWait);
        benchmark::DoNotOptimize(lock.held());
    }
}
BENCHMARK(BM_DatabaseLock)->UseRealTime();

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
