#pragma once
// Tells whoever holds a piece made on first use (the cutscene player, the dialog display, the graphical effects,
// the messages, the console) that it has been made, so that the holder never asks whether it exists yet. The
// piece tells the notice from its constructor; a holder subscribes once, when it is made itself, and hears at once
// of a piece made before it. Pieces and holders are singletons and live for good, so nobody unsubscribes.

#include "Utils/CSubscribers.h"

#include <utility>

template <typename T> class CMadeNotice
{
public:
    using Subscriber = typename CSubscribers<T*>::Subscriber;

    static void Subscribe(Subscriber subscriber)
    {
        if (Made())
            subscriber(Made());
        Subscribers().Subscribe(std::move(subscriber));
    }

    static void Tell(T* made)
    {
        Made() = made;
        Subscribers().Tell(made);
    }

private:
    static T*& Made()
    {
        static T* made = nullptr;
        return made;
    }

    // Never freed: a piece may still be made while the program's statics are torn down.
    static CSubscribers<T*>& Subscribers()
    {
        static auto* subscribers = new CSubscribers<T*>;
        return *subscribers;
    }
};
