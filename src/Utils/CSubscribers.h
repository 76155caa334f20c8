#pragma once
// The subscribers to one kind of notice ("a body went", "a player went"): whoever must drop what it holds
// subscribes, and whatever goes tells the list, so that it never asks who exists. Subscribers are told in the order
// they subscribed. One that unsubscribes while the list is telling is not told from then on; one that subscribes
// while it is telling is told from the next notice on.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <typename... Args> class CSubscribers
{
public:
    using Subscriber = std::function<void(Args...)>;
    // Names a subscription for Unsubscribe; never 0.
    using Token = unsigned;

    Token Subscribe(Subscriber subscriber)
    {
        mEntries.push_back({++mLastToken, std::move(subscriber)});
        return mLastToken;
    }

    // An unknown or already taken token changes nothing.
    void Unsubscribe(Token token)
    {
        for (SEntry& entry : mEntries)
            if (entry.mToken == token) {
                entry.mToken = 0;
                entry.mSubscriber = nullptr;
            }
        if (mTelling == 0)
            Compact();
    }

    void Tell(Args... args)
    {
        ++mTelling;
        // By index and by copy: a subscriber may subscribe (growing the list) or unsubscribe while it is told.
        const std::size_t count = mEntries.size();
        for (std::size_t i = 0; i < count; ++i)
            if (mEntries[i].mToken != 0) {
                const Subscriber subscriber = mEntries[i].mSubscriber;
                subscriber(args...);
            }
        if (--mTelling == 0)
            Compact();
    }

    std::size_t Size() const
    {
        std::size_t count = 0;
        for (const SEntry& entry : mEntries)
            count += entry.mToken != 0;
        return count;
    }

private:
    struct SEntry
    {
        Token mToken;
        Subscriber mSubscriber;
    };

    void Compact()
    {
        std::erase_if(mEntries, [](const SEntry& entry) { return entry.mToken == 0; });
    }

    std::vector<SEntry> mEntries;
    Token mLastToken = 0;
    int mTelling = 0;
};
