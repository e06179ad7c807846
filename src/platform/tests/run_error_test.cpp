#include "platform/run_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace reelkeep::platform {
namespace {

TEST(RunError, OperatingSystemFailuresBecomeTheCodesOfTheirClass) {
    struct Case {
        int error;
        int code;
    };
    const Case cases[] = {
        {ENOENT, kFileNotFound},    {ENOTDIR, kFileNotFound},   {ENAMETOOLONG, kFileNotFound},
        {ELOOP, kFileNotFound},     {ENOSPC, kDiskFull},        {EDQUOT, kDiskFull},
        {EFBIG, kDiskFull},         {EROFS, kDiskWriteProtect}, {EACCES, kDiskWriteProtect},
        {EPERM, kDiskWriteProtect}, {ENXIO, kDiskNotReady},     {ENODEV, kDiskNotReady},
        {ENOMEDIUM, kDiskNotReady}, {EBUSY, kDiskNotReady},     {ENOMEM, kOutOfMemory},
        {EIO, kDiskMediaError},     {EINVAL, kDiskMediaError},  {0, kDiskMediaError},
    };
    for (const auto& c : cases) EXPECT_EQ(runErrorCodeForErrno(c.error), c.code) << c.error;
}

}  // namespace
}  // namespace reelkeep::platform
