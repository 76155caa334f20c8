#include "Utils/FileUtils.h"

#include <sys/stat.h>

namespace FileUtils {

bool IsFileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace FileUtils
