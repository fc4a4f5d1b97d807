#pragma once
// The system report of the report log (operating system, processor and its
// clock, memory, free disk space) and the machine information behind it.
//
// On Linux the operating system is named by /etc/os-release with the kernel
// release in the service-pack place; it is reported as platform 2 and taken
// as version 6.2, the family of rules the program applies (so the driver
// check of the drawing layer passes).

#include <cstdint>
#include <string>

struct CPUInfo {
    std::string szBrand;
    std::string szVendor;
    int32_t bMMX = 0;
    int32_t bSSE = 0;
    int32_t bSSE2 = 0;
    int32_t b3DNow = 0;
    int32_t b3DNowEx = 0;
    double dClock = 0;  // Hz
};

struct MemoryStatus {
    uint64_t ullTotalPhys = 0;
    uint64_t ullAvailPhys = 0;
    uint64_t ullTotalVirtual = 0;
    uint64_t ullAvailVirtual = 0;
};

// The text "%s %s PID %d Build %d" (name, kernel release, platform 2, 0) and
// the version numbers 6.2; each out argument may be null. Returns 1.
int GetOSName(std::string* text, int32_t* major, int32_t* minor);
bool IsOSVersionAtLeast(int32_t major, int32_t minor);
void GetCPUName(CPUInfo& out);
// The processor clock in Hz, measured over one second of sleep
// (GAME_CPU_CLOCK_WAIT_MS shortens it, for tests).
double MeasureCPUClock();
void GetMemoryStatus(MemoryStatus& out);
// Free bytes on the file system of the game folder (the true figure, not
// capped at 2 GB).
int64_t GetDiskFreeBytes(const char* drive);
// The display driver's interface version; 9 on this platform (a test may
// set another with SetDDIVersionForTest, 0 to restore).
int32_t GetDDIVersion();
void SetDDIVersionForTest(int32_t version);

bool WriteSystemReport();
