// A short vector of one-byte flags kept inside its owner: up to N flags take
// no allocation, so a grid of records that each hold one is built by copying
// bytes. More than N flags (a file may store more than a record declares)
// move to the heap, so whatever was read is kept and written back.
//
// It behaves as a std::vector<int8_t> where the records use one: size,
// resize, assign, indexing, iteration, Fill, and comparison and assignment
// with a std::vector<int8_t> (or cVector<int8_t>).
#pragma once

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
    cFlagVector(const cFlagVector& o) { CopyFrom(o.data(), o.size()); }
    cFlagVector(cFlagVector&& o) noexcept { MoveFrom(o); }
    ~cFlagVector() { delete[] m_pHeap; }

    cFlagVector& operator=(const cFlagVector& o)
    {
        if (this != &o)
            CopyFrom(o.data(), o.size());
        return *this;
    }
    cFlagVector& operator=(cFlagVector&& o) noexcept
    {
        if (this != &o) {
            delete[] m_pHeap;
            m_pHeap = nullptr;
            MoveFrom(o);
        }
        return *this;
    }
    cFlagVector& operator=(const std::vector<int8_t>& v)
    {
        CopyFrom(v.data(), v.size());
        return *this;
    }

    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    int8_t* data() { return m_pHeap ? m_pHeap : m_Inline; }
    const int8_t* data() const { return m_pHeap ? m_pHeap : m_Inline; }
    int8_t* begin() { return data(); }
    int8_t* end() { return data() + m_nSize; }
    const int8_t* begin() const { return data(); }
    const int8_t* end() const { return data() + m_nSize; }
    int8_t& operator[](size_t i) { return data()[i]; }
    const int8_t& operator[](size_t i) const { return data()[i]; }

    void clear() { m_nSize = 0; }
    // New flags take v; flags past n are dropped.
    void resize(size_t n, int8_t v = 0)
    {
        Reserve(n);
        if (n > m_nSize)
            std::memset(data() + m_nSize, v, n - m_nSize);
        m_nSize = n;
    }
    void assign(size_t n, int8_t v)
    {
        Reserve(n);
        std::memset(data(), v, n);
        m_nSize = n;
    }
    void push_back(int8_t v)
    {
        resize(m_nSize + 1, v);
    }
    size_t Fill(int8_t v)
    {
        std::memset(data(), v, m_nSize);
        return m_nSize;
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
    // Room for n flags; what is held stays.
    void Reserve(size_t n)
    {
        if (n <= Capacity())
            return;
        size_t cap = std::max(n, Capacity() * 2);
        int8_t* heap = new int8_t[cap];
        if (m_nSize)
            std::memcpy(heap, data(), m_nSize);
        delete[] m_pHeap;
        m_pHeap = heap;
        m_nCap = static_cast<uint32_t>(cap);
    }
    size_t Capacity() const { return m_pHeap ? m_nCap : N; }
    void CopyFrom(const int8_t* p, size_t n)
    {
        Reserve(n);
        if (n)
            std::memmove(data(), p, n);
        m_nSize = static_cast<uint32_t>(n);
    }
    void MoveFrom(cFlagVector& o) noexcept
    {
        if (o.m_pHeap) {
            m_pHeap = o.m_pHeap;
            m_nCap = o.m_nCap;
            o.m_pHeap = nullptr;
        } else {
            std::memcpy(m_Inline, o.m_Inline, o.m_nSize);
        }
        m_nSize = o.m_nSize;
        o.m_nSize = 0;
    }

    int8_t* m_pHeap = nullptr; // the flags once there are more than N
    uint32_t m_nSize = 0;
    uint32_t m_nCap = 0;       // heap capacity
    int8_t m_Inline[N];
};
