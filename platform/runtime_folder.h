#pragma once

#include <string>

namespace numerel {

// A private folder for the desktop's sockets and locks, for sessions that
// set none (a root shell, su, a service): Qt would otherwise warn at every
// start and make one itself. When XDG_RUNTIME_DIR is empty, this sets it to
// <temporary folder>/numerel-runtime-<uid>, a folder of ours with mode 0700;
// a folder of that name that is not ours, not private or not a folder is
// never used (a fresh one with a random name is made instead). Returns the
// folder in use, or "" where none could be made (Qt then falls back).
std::string ensurePrivateRuntimeFolder();

}  // namespace numerel
