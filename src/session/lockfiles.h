#pragma once

class QLockFile;

// Taking the project's lock files (the settings file's, the devices', the single instance's).
namespace LockFiles {

// QLockFile::tryLock(0), and one thing more. QLockFile judges a lock file by the process named in it, so a
// holder that died leaves nothing that blocks; but a holder killed between making the file and writing its
// name leaves a file that names nobody, which QLockFile judges by its age alone (never, for a lock whose
// holders may hold it long). Such a file, once older than the moment a live holder needs to write its name,
// is removed and the lock taken.
bool tryLock(QLockFile& file);

} // namespace LockFiles
