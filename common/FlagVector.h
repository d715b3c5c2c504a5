// A short vector of one-byte flags kept inside its owner: up to N flags take
// no allocation, so a grid of records that each hold one is built by copying
// bytes. More than N flags (a file may store more than a record declares)
// move to the heap, so whatever was read is kept and written back.
//
// It takes N + 1 bytes (at least 9) with an alignment of 1, so it packs
// between its owner's byte members: one byte holds the inline count, or
// kOnHeap when the flags live in a heap block (its count and capacity in
// the block's head, the block's address in the inline bytes).
//
// It behaves as a std::vector<int8_t> where the records use one: size,
// resize, assign, indexing, iteration, Fill, and comparison and assignment
// with a std::vector<int8_t> (or cVector<int8_t>).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZMB_FLAGS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZMB_FLAGS_LEAK_CHECKED 1
#endif
#endif
#ifdef ZMB_FLAGS_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

template <size_t N>
class cFlagVector {
public:
    using value_type = int8_t;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using reference = int8_t&;
    using const_reference = const int8_t&;
    using pointer = int8_t*;
    using const_pointer = const int8_t*;
    using iterator = int8_t*;
    using const_iterator = const int8_t*;

    cFlagVector() = default;
    explicit cFlagVector(size_t n, int8_t v = 0) { assign(n, v); }
    cFlagVector(const std::vector<int8_t>& v) { CopyFrom(v.data(), v.size()); }
    // Inline flags are copied with the bytes around them, by moves of a
    // fixed size.
    cFlagVector(const cFlagVector& o)
    {
        if (o.OnHeap()) {
            CopyFrom(o.data(), o.size());
        } else {
            std::memcpy(m_Bytes, o.m_Bytes, kBytes);
            m_nInline = o.m_nInline;
        }
    }
    cFlagVector(cFlagVector&& o) noexcept { MoveFrom(o); }
    ~cFlagVector() { FreeHeap(); }

    cFlagVector& operator=(const cFlagVector& o)
    {
        if (this != &o)
            CopyFrom(o.data(), o.size());
        return *this;
    }
    cFlagVector& operator=(cFlagVector&& o) noexcept
    {
        if (this != &o) {
            FreeHeap();
            MoveFrom(o);
        }
        return *this;
    }
    cFlagVector& operator=(const std::vector<int8_t>& v)
    {
        CopyFrom(v.data(), v.size());
        return *this;
    }

    size_t size() const { return OnHeap() ? Head()->nSize : m_nInline; }
    bool empty() const { return size() == 0; }
    int8_t* data() { return OnHeap() ? Head()->Flags() : m_Bytes; }
    const int8_t* data() const { return OnHeap() ? Head()->Flags() : m_Bytes; }
    int8_t* begin() { return data(); }
    int8_t* end() { return data() + size(); }
    const int8_t* begin() const { return data(); }
    const int8_t* end() const { return data() + size(); }
    int8_t& operator[](size_t i) { return data()[i]; }
    const int8_t& operator[](size_t i) const { return data()[i]; }

    void clear() { SetSize(0); }
    // New flags take v; flags past n are dropped.
    void resize(size_t n, int8_t v = 0)
    {
        Reserve(n);
        const size_t had = size();
        if (n > had)
            std::memset(data() + had, v, n - had);
        SetSize(n);
    }
    void assign(size_t n, int8_t v)
    {
        Reserve(n);
        std::memset(data(), v, n);
        SetSize(n);
    }
    void push_back(int8_t v)
    {
        resize(size() + 1, v);
    }
    size_t Fill(int8_t v)
    {
        std::memset(data(), v, size());
        return size();
    }
    operator std::vector<int8_t>() const { return std::vector<int8_t>(begin(), end()); }

    friend bool operator==(const cFlagVector& a, const cFlagVector& b) { return Same(a.data(), a.size(), b.data(), b.size()); }
    friend bool operator!=(const cFlagVector& a, const cFlagVector& b) { return !(a == b); }
    friend bool operator==(const cFlagVector& a, const std::vector<int8_t>& b) { return Same(a.data(), a.size(), b.data(), b.size()); }
    friend bool operator==(const std::vector<int8_t>& a, const cFlagVector& b) { return b == a; }
    friend bool operator!=(const cFlagVector& a, const std::vector<int8_t>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<int8_t>& a, const cFlagVector& b) { return !(b == a); }

private:
    static bool Same(const int8_t* a, size_t na, const int8_t* b, size_t nb)
    {
        return na == nb && (na == 0 || std::memcmp(a, b, na) == 0);
    }
    static_assert(N < 255, "the inline count is one byte");
    static constexpr uint8_t kOnHeap = 255;
    static constexpr size_t kBytes = N > sizeof(void*) ? N : sizeof(void*);
    struct cHead {
        uint32_t nSize;
        uint32_t nCap;
        int8_t* Flags() { return reinterpret_cast<int8_t*>(this + 1); }
    };

    bool OnHeap() const { return m_nInline == kOnHeap; }
    cHead* Head() const
    {
        cHead* h;
        std::memcpy(&h, m_Bytes, sizeof(h));
        return h;
    }
    void SetHead(cHead* h)
    {
        std::memcpy(m_Bytes, &h, sizeof(h));
        m_nInline = kOnHeap;
    }
    // n never exceeds the capacity Reserve made.
    void SetSize(size_t n)
    {
        if (OnHeap())
            Head()->nSize = static_cast<uint32_t>(n);
        else
            m_nInline = static_cast<uint8_t>(n);
    }
    size_t Capacity() const { return OnHeap() ? Head()->nCap : N; }
    void FreeHeap()
    {
        if (OnHeap()) {
            ::operator delete(Head());
            m_nInline = 0;
        }
    }
    // Room for n flags; what is held stays.
    void Reserve(size_t n)
    {
        if (n <= Capacity())
            return;
        const size_t cap = std::max(n, Capacity() * 2);
        const size_t had = size();
        auto* h = static_cast<cHead*>(::operator new(sizeof(cHead) + cap));
#ifdef ZMB_FLAGS_LEAK_CHECKED
        // The block's address is kept unaligned in the inline bytes, where
        // the leak checker looks for no pointers: it would take the block
        // for a leak while its owner holds it. The owner frees it.
        __lsan_ignore_object(h);
#endif
        h->nSize = static_cast<uint32_t>(had);
        h->nCap = static_cast<uint32_t>(cap);
        if (had)
            std::memcpy(h->Flags(), data(), had);
        FreeHeap();
        SetHead(h);
    }
    void CopyFrom(const int8_t* p, size_t n)
    {
        Reserve(n);
        if (n)
            std::memmove(data(), p, n);
        SetSize(n);
    }
    void MoveFrom(cFlagVector& o) noexcept
    {
        std::memcpy(m_Bytes, o.m_Bytes, kBytes);
        m_nInline = o.m_nInline;
        o.m_nInline = 0;
    }

    uint8_t m_nInline = 0; // the inline count, or kOnHeap
    int8_t m_Bytes[kBytes];
};
