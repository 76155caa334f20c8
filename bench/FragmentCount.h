#pragma once

// Counting the fragments a drawing sends to the window, for the benchmarks and the drawing tests alike.

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

// The fragments a drawing sends to the window (an occlusion query counts each one that reaches it): the pixels
// shaded and blended, which is what a software renderer spends its time on. -1 where the driver has no queries.
template <class Draw> double CountFragments(Draw draw)
{
    using Make = void (*)(GLsizei, GLuint*);
    using Begin = void (*)(GLenum, GLuint);
    using End = void (*)(GLenum);
    using Read = void (*)(GLuint, GLenum, GLuint*);
    static const auto make = reinterpret_cast<Make>(sf::Context::getFunction("glGenQueries"));
    static const auto begin = reinterpret_cast<Begin>(sf::Context::getFunction("glBeginQuery"));
    static const auto end = reinterpret_cast<End>(sf::Context::getFunction("glEndQuery"));
    static const auto read = reinterpret_cast<Read>(sf::Context::getFunction("glGetQueryObjectuiv"));
    static const auto remove = reinterpret_cast<Make>(sf::Context::getFunction("glDeleteQueries"));
    if (!make || !begin || !end || !read || !remove) {
        draw();
        return -1.;
    }
    GLuint query = 0;
    make(1, &query);
    begin(GL_SAMPLES_PASSED, query);
    draw();
    end(GL_SAMPLES_PASSED);
    GLuint fragments = 0;
    read(query, GL_QUERY_RESULT, &fragments);
    remove(1, &query);
    return static_cast<double>(fragments);
}
