#pragma once
// What an interface's Get answers: the object the composition root installed, else the interface's default, which
// does nothing (no player, no console, not editing), so that no caller asks whether the other side exists. Each
// interface a lower layer declares and a higher one implements keeps one in its source file, next to its default.
// Both are constant-initialised, so Get and Install may be called from any static initialiser.

template <typename I> class CInstalled
{
public:
    constexpr explicit CInstalled(I& fallback) : mFallback(&fallback), mCurrent(&fallback) {}

    I& Get() const { return *mCurrent; }

    // Null puts the default back. Answers what was installed before, null for the default, so that a test can
    // put it back.
    I* Install(I* installed)
    {
        I* replaced = mCurrent == mFallback ? nullptr : mCurrent;
        mCurrent = installed ? installed : mFallback;
        return replaced;
    }

private:
    I* mFallback;
    I* mCurrent;
};
