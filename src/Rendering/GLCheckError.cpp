/*
 * Turns a pending OpenGL error into one line on standard error and lets the program go on.
 */
#include "Rendering/GLCheckError.h"

#include <SFML/OpenGL.hpp>
#include <cstdio>

void GLCheckError(const std::string& file, unsigned int line)
{
    // Reading the error also clears it, and OpenGL keeps it until it is read, so the failed call
    // may lie well before the reported line.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    const char* name = "unknown error";
    const char* description = "no description";
    switch (error) {
    case GL_INVALID_ENUM:
        name = "GL_INVALID_ENUM";
        description = "an unacceptable value has been specified for an enumerated argument";
        break;
    case GL_INVALID_VALUE:
        name = "GL_INVALID_VALUE";
        description = "a numeric argument is out of range";
        break;
    case GL_INVALID_OPERATION:
        name = "GL_INVALID_OPERATION";
        description = "the specified operation is not allowed in the current state";
        break;
    case GL_STACK_OVERFLOW:
        name = "GL_STACK_OVERFLOW";
        description = "this command would cause a stack overflow";
        break;
    case GL_STACK_UNDERFLOW:
        name = "GL_STACK_UNDERFLOW";
        description = "this command would cause a stack underflow";
        break;
    case GL_OUT_OF_MEMORY:
        name = "GL_OUT_OF_MEMORY";
        description = "there is not enough memory left to execute the command";
        break;
    default:
        break;
    }
    const size_t slash = file.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    fprintf(stderr, "An internal OpenGL call failed in %s (%u) : %s, %s\n", base.c_str(), line, name, description);
}
