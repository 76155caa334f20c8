#pragma once
// Tells whoever holds a piece made on first use (the cutscene player, the dialog display, the graphical effects,
// the messages, the console) that it has been made, so that the holder never asks whether it exists yet. The
// piece tells the notice from its constructor; a holder subscribes once, when it is made itself, and hears at once
// of a piece made before it. Pieces and holders are singletons and live for good, so nobody unsubscribes.

#include <functional>
#include <utility>
#include <vector>

template <typename T> class CMadeNotice
{
public:
    using Subscriber = std::function<void(T*)>;

    static void Subscribe(Subscriber subscriber)
    {
        if (Made())
            subscriber(Made());
        Subscribers().push_back(std::move(subscriber));
    }

    static void Tell(T* made)
    {
        Made() = made;
        for (const Subscriber& subscriber : Subscribers())
            subscriber(made);
    }

private:
    static T*& Made()
    {
        static T* made = nullptr;
        return made;
    }

    // Never freed: a piece may still be made while the program's statics are torn down.
    static std::vector<Subscriber>& Subscribers()
    {
        static auto* subscribers = new std::vector<Subscriber>;
        return *subscribers;
    }
};
