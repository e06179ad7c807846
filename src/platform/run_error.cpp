/*
 * Sorts errno values into the few codes of the error screen; an unlisted value, 0 included,
 * becomes a media error (72). Ignoring SIGXFSZ lets a write past the size limit return EFBIG,
 * which the switch turns into disk full (61).
 */
#include "platform/run_error.h"

#include <cerrno>
#include <csignal>

namespace reelkeep::platform {

int runErrorCodeForErrno(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kFileNotFound;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return kDiskWriteProtect;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case EAGAIN:
        case EBUSY:
            return kDiskNotReady;
        case ENOMEM:
            return kOutOfMemory;
        default:
            return kDiskMediaError;
    }
}

void takeFileSizeLimitAsDiskFull() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace reelkeep::platform
