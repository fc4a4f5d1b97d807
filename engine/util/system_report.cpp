/*
 * Gathers facts about the machine from the platform layer and writes them to the report log, one
 * line per fact. WriteSystemReport drives the getters in turn, while the version checks can be
 * called by themselves. The operating system version is a fixed 6.2, and the driver version is
 * derived from it unless a test has set its own.
 */
#include "engine/util/system_report.h"

#include "engine/util/format.h"
#include "engine/util/log.h"
#include "platform/env.h"
#include "platform/machine.h"
#include "platform/paths.h"

namespace {
// Zero means no override, so GetDDIVersion falls back to the version check.
int32_t g_ddiVersionForTest = 0;
constexpr double kMB = 1048576.0;
}  // namespace

int GetOSName(std::string* text, int32_t* major, int32_t* minor) {
    // The system facts are read only when the text is wanted; IsOSVersionAtLeast passes null and
    // avoids that cost.
    if (text) {
        const platform::OsFacts os = platform::ReadOsFacts();
        *text = FormatBoundedF(256, "%s %s PID %d Build %d", os.name.c_str(), os.release.c_str(), 2, 0);
    }
    if (major) *major = 6;
    if (minor) *minor = 2;
    return 1;
}

bool IsOSVersionAtLeast(int32_t major, int32_t minor) {
    int32_t ma = 0, mi = 0;
    GetOSName(nullptr, &ma, &mi);
    // The minor number counts only when the majors are equal: 6.2 passes for 6.0 and for 5.9, but
    // fails for 6.3.
    return ma > major || (ma == major && mi >= minor);
}

void GetCPUName(CPUInfo& out) {
    // Clears values left from an earlier call, so an unidentified processor gives empty names and
    // zero flags. The clock is measured either way.
    out = CPUInfo{};
    const platform::CpuFacts cpu = platform::ReadCpuFacts();
    if (cpu.identified) {
        out.szVendor = cpu.vendor;
        out.szBrand = cpu.brand;
        out.bMMX = cpu.mmx;
        out.bSSE = cpu.sse;
        out.bSSE2 = cpu.sse2;
        out.b3DNow = cpu.amd3dNow;
        out.b3DNowEx = cpu.amd3dNowExt;
    }
    out.dClock = MeasureCPUClock();
}

// The time-stamp counter's rate over 20 ms is as good to a MHz as over a
// second, and start-up does not stand still for it.
double MeasureCPUClock() {
    uint32_t waitMs = 20;
    if (auto v = platform::GetEnv("GAME_CPU_CLOCK_WAIT_MS"); v && !v->empty()) {
        try {
            waitMs = static_cast<uint32_t>(std::stoul(*v));
        } catch (...) {
        }
    }
    return platform::MeasureTimestampHz(waitMs);
}

void GetMemoryStatus(MemoryStatus& out) {
    const platform::MemoryFacts m = platform::ReadMemoryFacts();
    out.ullTotalPhys = m.physicalTotal;
    out.ullAvailPhys = m.physicalAvailable;
    out.ullTotalVirtual = m.virtualTotal;
    out.ullAvailVirtual = m.virtualAvailable;
}

int64_t GetDiskFreeBytes(const char*) {
    return static_cast<int64_t>(platform::DiskFreeBytes(platform::GameFolder().Root()));
}

int32_t GetDDIVersion() {
    if (g_ddiVersionForTest) return g_ddiVersionForTest;
    return IsOSVersionAtLeast(6, 0) ? 9 : 99999;
}

void SetDDIVersionForTest(int32_t version) { g_ddiVersionForTest = version; }

bool WriteSystemReport() {
    std::string os;
    GetOSName(&os, nullptr, nullptr);
    bool ok = ReportLog("OS : %s", os.c_str());
    CPUInfo cpu;
    GetCPUName(cpu);
    // The log call stands before "&& ok" so that it runs even after an earlier line failed; the
    // other way round, one failure would suppress the remaining lines.
    ok = ReportLog("CPU : %s %s %d", cpu.szVendor.c_str(), cpu.szBrand.c_str(),
                   static_cast<int>(cpu.dClock * 0.000001)) && ok;
    MemoryStatus mem;
    GetMemoryStatus(mem);
    ok = ReportLog("Mem Total : %.3fMB", double(mem.ullTotalPhys) / kMB) && ok;
    ok = ReportLog("Mem Free : %3.fMB", double(mem.ullAvailPhys) / kMB) && ok;
    ok = ReportLog("Vir Total : %.3fMB", double(mem.ullTotalVirtual) / kMB) && ok;
    ok = ReportLog("Vir Free : %3.fMB", double(mem.ullAvailVirtual) / kMB) && ok;
    ok = ReportLog("HD Free : %3.fMB", double(GetDiskFreeBytes(nullptr)) / kMB) && ok;
    return ok;
}
