// Temporary files that a killed writer left behind. A process ended by SIGKILL (or by a crash, a
// power cut) cannot remove its own temporary files; the next writer into that folder does.
#pragma once

#include <chrono>
#include <string>

namespace glyphoria {

// A temporary file unchanged for this long is no writer's work in progress: a running writer
// fills its file without pause and renames it as soon as it is complete. The age also protects a
// writer in another process namespace sharing the folder, whose process id means nothing here.
inline constexpr std::chrono::minutes kStaleTemporaryAge{10};

// Removes from `folder` ("" for the current one) the files that are provably temporary files of
// writers that have ended: named exactly as TemporaryFileName names them, regular files owned by
// this user, whose writer's process id names no running process, unchanged for
// kStaleTemporaryAge. Anything else stays, whatever its name. Each folder is looked through once
// per process (a batch writes many pictures into one folder). Best effort: a folder that cannot
// be read is passed over quietly.
void RemoveStaleTemporaryFiles(const std::string& folder);

}  // namespace glyphoria
