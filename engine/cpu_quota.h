// How many processors the process's control group lets it keep busy: a container or a systemd
// unit may allow, say, 2 processors' time on a 15-processor machine, and threads beyond that
// only wait for their turn. Read from cgroup v2's cpu.max, or v1's cfs quota and period.
#pragma once

#include <string>

namespace glyphoria {

// The processors a quota of `quota` microseconds per `period` allows, rounded up; 0 for no limit
// (a quota of "max", -1, or numbers that do not read).
int ProcessorsOfQuota(const std::string& quota, const std::string& period);

// The same from the text of a cgroup v2 cpu.max file ("max 100000", "150000 100000").
int ProcessorsOfCpuMax(const std::string& cpuMax);

// The limit of this process's own control group, 0 when there is none or it cannot be read.
int ProcessCpuQuota();

}  // namespace glyphoria
