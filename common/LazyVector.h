// A checked vector (cVector) that takes no memory while it has never held
// anything: one owning pointer, null until the list first has an element,
// so a grid of records whose lists are almost all empty pays 8 bytes a list
// instead of a vector each.
//
// Reading goes through Get() (or the implicit conversion to const
// cVector<T>&): the held vector, or one shared empty vector that is never
// changed, so code that takes a const cVector<T>& reads the list in place.
// Changing goes through Edit(), which allocates the vector on demand, or
// the forwarded members below.
//
// Once allocated, the vector stays where it is until the holder is
// destroyed or moved from (a move takes it along): assigning to the holder,
// clearing it or reading a file into it changes the vector's elements, so a
// control that was handed Edit() keeps a valid vector, as it would with a
// cVector member. Copies are deep and allocate only for a list that is not
// empty; moving into a holder without a vector takes the source's.
//
// Indexing is cVector's: an index outside the list is reported and
// element 0 handed back, and an empty list throws std::out_of_range.
#pragma once

#include "common/Vector.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>

template <class T>
class cLazyVector {
public:
    using Vec = cVector<T>;
    using value_type = T;
    using size_type = size_t;
    using iterator = typename Vec::iterator;
    using const_iterator = typename Vec::const_iterator;

    cLazyVector() noexcept = default;
    cLazyVector(const cLazyVector& o) : m_lpVec(o.m_lpVec ? Clone(*o.m_lpVec) : nullptr) {}
    cLazyVector(cLazyVector&& o) noexcept = default;
    cLazyVector(const Vec& v) : m_lpVec(Clone(v)) {}
    cLazyVector(Vec&& v) : m_lpVec(Take(std::move(v))) {}
    cLazyVector(std::initializer_list<T> l) : m_lpVec(l.size() ? std::make_unique<Vec>(l) : nullptr) {}

    cLazyVector& operator=(const cLazyVector& o)
    {
        if (o.m_lpVec)
            *this = *o.m_lpVec;
        else
            clear();
        return *this;
    }
    cLazyVector& operator=(cLazyVector&& o) noexcept
    {
        if (!m_lpVec)
            m_lpVec = std::move(o.m_lpVec);
        else if (!o.m_lpVec)
            m_lpVec->clear();
        else if (this != &o) {
            *m_lpVec = std::move(*o.m_lpVec);
            o.m_lpVec->clear();
        }
        return *this;
    }
    cLazyVector& operator=(const Vec& v)
    {
        if (m_lpVec)
            *m_lpVec = v;
        else
            m_lpVec = Clone(v);
        return *this;
    }
    cLazyVector& operator=(Vec&& v)
    {
        if (m_lpVec)
            *m_lpVec = std::move(v);
        else
            m_lpVec = Take(std::move(v));
        return *this;
    }
    cLazyVector& operator=(std::initializer_list<T> l)
    {
        if (m_lpVec)
            m_lpVec->assign(l);
        else if (l.size())
            m_lpVec = std::make_unique<Vec>(l);
        return *this;
    }

    const Vec& Get() const { return m_lpVec ? *m_lpVec : Empty(); }
    operator const Vec&() const { return Get(); }
    Vec& Edit()
    {
        if (!m_lpVec)
            m_lpVec = std::make_unique<Vec>();
        return *m_lpVec;
    }

    size_t size() const { return m_lpVec ? m_lpVec->size() : 0; }
    bool empty() const { return !m_lpVec || m_lpVec->empty(); }
    // Whether a vector is allocated (an empty list may hold one).
    bool HasVector() const { return m_lpVec != nullptr; }
    bool InRange(long long index) const { return Get().InRange(index); }

    const T& operator[](long long index) const { return Get()[index]; }
    // A failed access to an empty list throws as cVector's does.
    T& operator[](long long index) { return Edit()[index]; }
    const T& front() const { return Get().front(); }
    const T& back() const { return Get().back(); }
    T& front() { return Edit().front(); }
    T& back() { return Edit().back(); }
    const T* data() const { return Get().data(); }
    T* data() { return m_lpVec ? m_lpVec->data() : nullptr; }

    const_iterator begin() const { return Get().begin(); }
    const_iterator end() const { return Get().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // An empty list gives an empty range of value-initialised iterators, so
    // walking it allocates nothing; insert and erase accept them.
    iterator begin() { return m_lpVec ? m_lpVec->begin() : iterator(); }
    iterator end() { return m_lpVec ? m_lpVec->end() : iterator(); }

    void push_back(const T& v) { Edit().push_back(v); }
    void push_back(T&& v) { Edit().push_back(std::move(v)); }
    template <class... A>
    T& emplace_back(A&&... args)
    {
        return Edit().emplace_back(std::forward<A>(args)...);
    }
    // On an empty list pos can only be its begin (or end).
    iterator insert(const_iterator pos, const T& v)
    {
        if (!m_lpVec)
            pos = Edit().begin();
        return m_lpVec->insert(pos, v);
    }
    template <class It>
    iterator insert(const_iterator pos, It first, It last)
    {
        if (!m_lpVec)
            pos = Edit().begin();
        return m_lpVec->insert(pos, first, last);
    }
    iterator erase(const_iterator pos) { return m_lpVec->erase(pos); }
    iterator erase(const_iterator first, const_iterator last)
    {
        if (!m_lpVec)
            return iterator();
        return m_lpVec->erase(first, last);
    }
    void Insert(unsigned index, const T& v) { Edit().Insert(index, v); }
    int Erase(unsigned index) { return m_lpVec ? m_lpVec->Erase(index) : 0; }

    void clear() noexcept
    {
        if (m_lpVec)
            m_lpVec->clear();
    }
    void resize(size_t n)
    {
        if (n != 0 || m_lpVec)
            Edit().resize(n);
    }

    friend bool operator==(const cLazyVector& a, const cLazyVector& b) { return a.Get() == b.Get(); }
    friend bool operator==(const cLazyVector& a, const Vec& b) { return a.Get() == b; }

private:
    // The shared empty list; a constant so no caller can fill it.
    static const Vec& Empty()
    {
        static const Vec s_Empty;
        return s_Empty;
    }
    static std::unique_ptr<Vec> Clone(const Vec& v)
    {
        return v.empty() ? nullptr : std::make_unique<Vec>(v);
    }
    static std::unique_ptr<Vec> Take(Vec&& v)
    {
        return v.empty() ? nullptr : std::make_unique<Vec>(std::move(v));
    }

    std::unique_ptr<Vec> m_lpVec;
};
