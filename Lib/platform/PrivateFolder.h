#pragma once
// A folder opened once and checked on its open handle, so that what is checked is what is
// used: a folder swapped for a link after the check does not redirect later files, which
// are made through the handle ("/proc/self/fd/N/name", any length of the folder's path).
#include <string>

namespace tavo {

// What a folder must be to be trusted: private (this user's, no permission for group or
// others) or own (this user's, writable by no one else).
enum class tFolderTrust { Private, Own };

// Opens the folder without following a link in its last place (trailing slashes are
// dropped) and checks the handle. -1 with the reason (a sentence's end, such as "is a
// link" or "belongs to another user (uid 1001)") otherwise.
int OpenTrustedFolder(const std::string& path, tFolderTrust trust, std::string& why);
// The same for the folder Name inside an open folder; made (mode 0700) first when missing
// and Create is set.
int OpenTrustedFolderAt(int parent, const std::string& name, tFolderTrust trust, bool create, std::string& why);

// The path by which a file in the open folder is reached: "/proc/self/fd/N/name".
std::string PathThrough(int folder, const std::string& name);

}  // namespace tavo
