#include "Utils/StringUtils.h"

namespace StringUtils {

void InitializeValidChars()
{
}

} // namespace StringUtils
