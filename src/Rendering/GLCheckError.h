#pragma once
// Reports a failed OpenGL call on standard error with the caller's source file and line; drawing code that makes
// raw OpenGL calls under SFML passes __FILE__ and __LINE__.

#include <string>

void GLCheckError(const std::string& file, unsigned int line);
