#pragma once
// Memory::CPool<T, N>: a pool that hands out objects of type T from blocks of N slots and takes them back without
// returning memory to the heap. The logical effect engine keeps its applied effects, execution contexts and focus
// objects in global pools of this kind (each pooled class exposes the pool's Alloc as its own static Alloc);
// objects go back through Dealloc, usually from CRefPoolable::Release when their last counted reference goes.
//
// Free slots form a list threaded through the slots themselves. A freed slot joins the tail, so it is handed out
// again only after every slot that was free before it. Blocks are added only when no slot is free and are never
// given back while the pool lives; objects never move, so raw pointers to them stay valid until released.

#include "Utils/Check.h"

#include <cstddef>
#include <functional>
#include <new>
#include <vector>

namespace Memory {

// What CRefPoolable::Release needs of a pool without knowing its type.
class CPoolBase
{
public:
    virtual ~CPoolBase() = default;
    virtual void DeallocMe(void* object) = 0;
};

template <typename T, unsigned N> class CPool : public CPoolBase
{
    static_assert(N > 0, "a pool block needs at least one slot");

public:
    struct obj_t
    {
        // Global index of the next free slot; meaningful only while the slot is free.
        unsigned mNext;
        alignas(T) unsigned char mObject[sizeof(T)];
    };

    CPool() { AllocBlock(); }

    // Objects still allocated are not destroyed: only their memory goes.
    ~CPool() override
    {
        for (obj_t* block : mBlocks)
            delete[] block;
    }

    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;

    T* Alloc()
    {
        const unsigned slot = mFirst;
        if (slot == mLast)
            mLast = 0;
        // May add the block that holds the taken slot.
        Advance();
        T* object = new (Slot(slot).mObject) T();
        object->Bind(this);
        return object;
    }

    void Dealloc(T* obj)
    {
        BRANNOC_CHECK(obj != NULL && "obj!=NULL");
        const std::less<const void*> before;
        for (unsigned list = 0; list < mBlocks.size(); ++list) {
            obj_t* block = mBlocks[list];
            const void* address = obj;
            if (before(address, block) || !before(address, block + N))
                continue;
            const std::size_t index = static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(address) -
                                                               reinterpret_cast<const unsigned char*>(block)) /
                                      sizeof(obj_t);
            // Only the exact address of a slot's object is ours to take back.
            if (static_cast<const void*>(block[index].mObject) != address)
                return;
            obj->~T();
            Reuse(list, static_cast<unsigned>(index));
            return;
        }
    }

    void DeallocMe(void* object) override { Dealloc(static_cast<T*>(object)); }

    unsigned CurrentCapacity() const { return static_cast<unsigned>(mBlocks.size()) * N; }
    static constexpr unsigned BlockSize() { return N; }
    unsigned BlockCount() const { return static_cast<unsigned>(mBlocks.size()); }

private:
    bool GoodNode(unsigned node) const { return node < CurrentCapacity(); }
    bool GoodNode(unsigned list, unsigned index) const { return GoodNode(list * N + index); }

    obj_t& Slot(unsigned node) { return mBlocks[node / N][node % N]; }

    bool Empty() const { return !(mFirst < CurrentCapacity()); }

    unsigned Advance()
    {
        if (Empty()) {
            AllocBlock();
            BRANNOC_CHECK(GoodNode(mFirst) && "GoodNode(mFirst)");
        }
        mFirst = GetLink(mFirst / N, mFirst % N);
        return mFirst;
    }

    void AllocBlock()
    {
        const unsigned base = CurrentCapacity();
        // Value-initialised: the block's memory starts zero-filled.
        obj_t* block = new obj_t[N]();
        mBlocks.push_back(block);
        for (unsigned i = 0; i < N; ++i)
            block[i].mNext = base + i + 1;
        BRANNOC_CHECK(GoodNode(mLast) && "GoodNode(mLast)");
        if (mLast != 0)
            SetLink(mLast / N, mLast % N, base);
        mLast = base + N - 1;
    }

    void Reuse(unsigned list, unsigned index)
    {
        BRANNOC_CHECK(GoodNode(list, index) && "GoodNode(list,index)");
        BRANNOC_CHECK(GoodNode(mLast) && "GoodNode(mLast)");
        const unsigned node = list * N + index;
        if (Empty()) {
            // mFirst holds the end mark while the list is empty.
            SetLink(list, index, mFirst);
            mFirst = node;
            mLast = node;
        } else {
            SetLink(list, index, GetLink(mLast / N, mLast % N));
            SetLink(mLast / N, mLast % N, node);
            mLast = node;
        }
    }

    unsigned GetLink(unsigned list, unsigned index)
    {
        BRANNOC_CHECK(GoodNode(list, index) && "GoodNode(list,index)");
        return mBlocks[list][index].mNext;
    }

    void SetLink(unsigned list, unsigned index, unsigned value)
    {
        BRANNOC_CHECK(GoodNode(list, index) && "GoodNode(list,index)");
        mBlocks[list][index].mNext = value;
    }

    std::vector<obj_t*> mBlocks;
    unsigned mFirst = 0;
    unsigned mLast = 0;
};

} // namespace Memory
