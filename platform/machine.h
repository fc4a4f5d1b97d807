#pragma once
// Facts about the machine for the report log, read the Linux way:
// /etc/os-release and uname, CPUID and the time-stamp counter (x86 only),
// /proc/meminfo, /proc/self/status and /proc/self/task, statvfs.

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

struct OsFacts {
    std::string name;     // PRETTY_NAME of /etc/os-release, else the kernel's name
    std::string release;  // the kernel release
};
OsFacts ReadOsFacts();

struct CpuFacts {
    bool identified = false;  // the processor answers CPUID
    std::string vendor;       // 12 characters
    std::string brand;        // up to 48 characters, as the processor gives it
    bool mmx = false, sse = false, sse2 = false, amd3dNow = false, amd3dNowExt = false;
};
CpuFacts ReadCpuFacts();

// The time-stamp counter's rate in Hz, measured against the monotonic clock
// over about waitMs milliseconds of sleep; 0 where there is no such counter.
double MeasureTimestampHz(uint32_t waitMs);

struct MemoryFacts {
    uint64_t physicalTotal = 0;
    uint64_t physicalAvailable = 0;  // MemAvailable: free plus reclaimable
    uint64_t virtualTotal = 0;       // the user address space (or RLIMIT_AS when lower)
    uint64_t virtualAvailable = 0;   // the part not yet mapped by the process
};
MemoryFacts ReadMemoryFacts();

// The threads of this process now (the entries of /proc/self/task); 0 when
// they cannot be counted.
int32_t CountProcessThreads();

// Bytes free to the program on the file system holding path; 0 on failure.
uint64_t DiskFreeBytes(const std::filesystem::path& path);

}  // namespace platform
