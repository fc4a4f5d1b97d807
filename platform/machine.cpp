/*
 * Collects facts about the system, processor, memory, threads and disk, each function reading its
 * source afresh at the call. No state is shared and no order of calls is needed. A source that
 * can't be read leaves the default or gives 0 instead of an error, so a caller can't tell a failed
 * reading from a real zero. The processor parts are compiled only for x86; elsewhere they return
 * their defaults.
 */
#include "platform/machine.h"

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define GAME_HAVE_CPUID 1
#endif

namespace platform {
namespace {

// Takes off one pair of matching quotes; a lone quote or two different ones stay. The size test
// keeps a single quote character from counting as both ends.
std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// The value of a "Key:   123 kB" line of a /proc file, in bytes.
bool ProcBytes(const char* file, const char* key, uint64_t& out) {
    std::ifstream in(file);
    std::string line;
    const size_t keyLen = std::strlen(key);
    while (std::getline(in, line)) {
        // The colon must follow the key directly, so a key that only begins a longer name does not
        // match. The size test comes before the index.
        if (line.compare(0, keyLen, key) != 0 || line.size() <= keyLen || line[keyLen] != ':') continue;
        std::istringstream fields(line.substr(keyLen + 1));
        uint64_t value = 0;
        std::string unit;
        fields >> value >> unit;
        // A value of 16 with the unit kB becomes 16384; with another unit or none, the number is
        // taken as it stands.
        out = unit == "kB" ? value * 1024 : value;
        return true;
    }
    return false;
}

// The raw clock is not slewed by time synchronisation, which would otherwise bend the measured
// rate.
uint64_t MonotonicRawNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

}  // namespace

OsFacts ReadOsFacts() {
    OsFacts facts;
    utsname u{};
    if (uname(&u) == 0) {
        facts.name = u.sysname;
        facts.release = u.release;
    }
    std::ifstream in("/etc/os-release");
    std::string line;
    // The kernel's name set above remains unless a PRETTY_NAME line is found; of several, the last
    // one wins.
    while (std::getline(in, line))
        if (line.rfind("PRETTY_NAME=", 0) == 0) facts.name = Unquote(line.substr(12));
    return facts;
}

CpuFacts ReadCpuFacts() {
    CpuFacts facts;
#ifdef GAME_HAVE_CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d)) return facts;
    facts.identified = true;
    // The twelve characters come in the order EBX, EDX, ECX, and the thirteenth byte stays zero to
    // end the string.
    char vendor[13] = {};
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    facts.vendor = vendor;
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        facts.mmx = (d >> 23) & 1;
        facts.sse = (d >> 25) & 1;
        facts.sse2 = (d >> 26) & 1;
    }
    // Extended leaves have their own upper limit, so it is asked for before any of them is read.
    const unsigned highest = __get_cpuid_max(0x80000000u, nullptr);
    if (highest >= 0x80000001u && __get_cpuid(0x80000001u, &a, &b, &c, &d)) {
        facts.amd3dNow = (d >> 31) & 1;
        facts.amd3dNowExt = (d >> 30) & 1;
    }
    if (highest >= 0x80000004u) {
        char brand[49] = {};
        // Three leaves give 16 bytes each, in the order EAX to EDX, filling 48 bytes; the 49th
        // remains the terminator.
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            __get_cpuid(0x80000002u + leaf, &a, &b, &c, &d);
            std::memcpy(brand + 16 * leaf, &a, 4);
            std::memcpy(brand + 16 * leaf + 4, &b, 4);
            std::memcpy(brand + 16 * leaf + 8, &c, 4);
            std::memcpy(brand + 16 * leaf + 12, &d, 4);
        }
        facts.brand = brand;
    }
#endif
    return facts;
}

double MeasureTimestampHz(uint32_t waitMs) {
#ifdef GAME_HAVE_CPUID
    // Two readings back to back show what one clock reading costs; that cost is taken off the
    // interval from c2 to c3 below.
    const uint64_t c1 = MonotonicRawNs();
    const uint64_t c2 = MonotonicRawNs();
    const uint64_t t1 = __rdtsc();
    // The invariant counter keeps counting while the thread sleeps.
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    const uint64_t c3 = MonotonicRawNs();
    const uint64_t t2 = __rdtsc();
    const double seconds = (double(c3 - c2) - double(c2 - c1)) / 1e9;
    return seconds > 0 ? double(t2 - t1) / seconds : 0.0;
#else
    (void)waitMs;
    return 0.0;
#endif
}

MemoryFacts ReadMemoryFacts() {
    MemoryFacts facts;
    ProcBytes("/proc/meminfo", "MemTotal", facts.physicalTotal);
    // Kernels without MemAvailable still give MemFree, which leaves out memory that could be
    // reclaimed.
    if (!ProcBytes("/proc/meminfo", "MemAvailable", facts.physicalAvailable))
        ProcBytes("/proc/meminfo", "MemFree", facts.physicalAvailable);
    // 128 TiB for a 64-bit process, 3 GiB for a 32-bit one; a lower RLIMIT_AS replaces it.
    facts.virtualTotal = sizeof(void*) == 8 ? (uint64_t{1} << 47) : (uint64_t{3} << 30);
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        uint64_t(limit.rlim_cur) < facts.virtualTotal)
        facts.virtualTotal = uint64_t(limit.rlim_cur);
    uint64_t mapped = 0;
    ProcBytes("/proc/self/status", "VmSize", mapped);
    // The comparison keeps the unsigned subtraction from wrapping to a huge number when more is
    // mapped than the total.
    facts.virtualAvailable = mapped < facts.virtualTotal ? facts.virtualTotal - mapped : 0;
    return facts;
}

int32_t CountProcessThreads() {
    std::error_code error;
    int32_t count = 0;
    // The overloads with an error code do not throw on a failed read; an error ends the loop, and
    // the partial count is then dropped for 0.
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return error ? 0 : count;
}

uint64_t DiskFreeBytes(const std::filesystem::path& path) {
    struct statvfs st {};
    if (statvfs(path.c_str(), &st) != 0) return 0;
    // f_bavail leaves out blocks reserved for the superuser, and it is counted in units of
    // f_frsize, not f_bsize.
    return uint64_t(st.f_bavail) * uint64_t(st.f_frsize);
}

}  // namespace platform
