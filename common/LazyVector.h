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
// A list may also be shared on purpose (ShareFrom): the holders then read
// one vector, copies of a shared holder share it too, and the first change
// through any of them gives that holder a copy of its own first (a holder
// that owns its vector alone changes it in place, as above). A stage of
// many placements painted from one entry keeps one list that way. The
// count of holders is atomic, so shared holders may be copied on several
// threads; changing one holder stays one thread's work.
//
// Indexing is cVector's: an index outside the list is reported and
// element 0 handed back, and an empty list throws std::out_of_range.
#pragma once

#include "common/Vector.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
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
    cLazyVector(const cLazyVector& o) : m_lpBox(o.Shared() ? o.Acquire() : Clone(o.Get())) {}
    cLazyVector(cLazyVector&& o) noexcept : m_lpBox(o.m_lpBox) { o.m_lpBox = nullptr; }
    cLazyVector(const Vec& v) : m_lpBox(Clone(v)) {}
    cLazyVector(Vec&& v) : m_lpBox(Take(std::move(v))) {}
    cLazyVector(std::initializer_list<T> l) : m_lpBox(l.size() ? new sBox{Vec(l)} : nullptr) {}
    ~cLazyVector() { Release(); }

    cLazyVector& operator=(const cLazyVector& o)
    {
        if (this == &o || (m_lpBox && m_lpBox == o.m_lpBox))
            return *this;
        if (o.Shared() && !Owned()) {
            // Nothing was handed out of this holder's own vector: share.
            sBox* box = o.Acquire();
            Release();
            m_lpBox = box;
        } else if (o.m_lpBox) {
            *this = o.Get();
        } else {
            clear();
        }
        return *this;
    }
    cLazyVector& operator=(cLazyVector&& o) noexcept
    {
        if (this == &o)
            return *this;
        if (!Owned()) {
            Release();
            m_lpBox = o.m_lpBox;
            o.m_lpBox = nullptr;
        } else if (!o.m_lpBox) {
            m_lpBox->v.clear();
        } else if (o.Shared()) {
            // The other holders keep their elements.
            m_lpBox->v = o.m_lpBox->v;
            o.Release();
        } else {
            m_lpBox->v = std::move(o.m_lpBox->v);
            o.m_lpBox->v.clear();
        }
        return *this;
    }
    cLazyVector& operator=(const Vec& v)
    {
        if (Owned())
            m_lpBox->v = v;
        else {
            sBox* box = Clone(v);
            Release();
            m_lpBox = box;
        }
        return *this;
    }
    cLazyVector& operator=(Vec&& v)
    {
        if (Owned())
            m_lpBox->v = std::move(v);
        else {
            Release();
            m_lpBox = Take(std::move(v));
        }
        return *this;
    }
    cLazyVector& operator=(std::initializer_list<T> l)
    {
        if (Owned())
            m_lpBox->v.assign(l);
        else {
            Release();
            if (l.size())
                m_lpBox = new sBox{Vec(l)};
        }
        return *this;
    }

    // Drops this holder's list and reads o's from now on, sharing it (an
    // empty o leaves this holder without a vector).
    void ShareFrom(const cLazyVector& o)
    {
        if (m_lpBox == o.m_lpBox)
            return;
        sBox* box = o.m_lpBox ? o.Acquire() : nullptr;
        Release();
        m_lpBox = box;
    }
    // Leaves this holder without a vector (a shared one stays with its
    // other holders).
    void Reset() noexcept { Release(); }
    // Whether the list is read by more than this holder.
    bool Shared() const { return m_lpBox && m_lpBox->nHolders.load(std::memory_order_acquire) > 1; }
    // Whether the two holders read one vector.
    bool SharesWith(const cLazyVector& o) const { return m_lpBox && m_lpBox == o.m_lpBox; }

    const Vec& Get() const { return m_lpBox ? m_lpBox->v : Empty(); }
    operator const Vec&() const { return Get(); }
    Vec& Edit()
    {
        if (!m_lpBox)
            m_lpBox = new sBox{};
        else if (Shared()) {
            sBox* box = new sBox{m_lpBox->v};
            Release();
            m_lpBox = box;
        }
        return m_lpBox->v;
    }

    size_t size() const { return m_lpBox ? m_lpBox->v.size() : 0; }
    bool empty() const { return !m_lpBox || m_lpBox->v.empty(); }
    // Whether a vector is allocated (an empty list may hold one).
    bool HasVector() const { return m_lpBox != nullptr; }
    bool InRange(long long index) const { return Get().InRange(index); }

    const T& operator[](long long index) const { return Get()[index]; }
    // A failed access to an empty list throws as cVector's does.
    T& operator[](long long index) { return Edit()[index]; }
    const T& front() const { return Get().front(); }
    const T& back() const { return Get().back(); }
    T& front() { return Edit().front(); }
    T& back() { return Edit().back(); }
    const T* data() const { return Get().data(); }
    T* data() { return m_lpBox ? Edit().data() : nullptr; }

    const_iterator begin() const { return Get().begin(); }
    const_iterator end() const { return Get().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // An empty list gives an empty range of value-initialised iterators, so
    // walking it allocates nothing; insert and erase accept them.
    iterator begin() { return m_lpBox ? Edit().begin() : iterator(); }
    iterator end() { return m_lpBox ? Edit().end() : iterator(); }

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
        Vec& vec = EditAt(pos);
        return vec.insert(pos, v);
    }
    template <class It>
    iterator insert(const_iterator pos, It first, It last)
    {
        Vec& vec = EditAt(pos);
        return vec.insert(pos, first, last);
    }
    iterator erase(const_iterator pos) { return EditAt(pos).erase(pos); }
    iterator erase(const_iterator first, const_iterator last)
    {
        if (!m_lpBox)
            return iterator();
        const auto n = last - first;
        Vec& vec = EditAt(first);
        return vec.erase(first, first + n);
    }
    void Insert(unsigned index, const T& v) { Edit().Insert(index, v); }
    int Erase(unsigned index) { return m_lpBox ? Edit().Erase(index) : 0; }

    void clear() noexcept
    {
        if (Owned())
            m_lpBox->v.clear();
        else
            Release();
    }
    void resize(size_t n)
    {
        if (n != 0 || m_lpBox)
            Edit().resize(n);
    }

    friend bool operator==(const cLazyVector& a, const cLazyVector& b)
    {
        return a.SharesWith(b) || a.Get() == b.Get();
    }
    friend bool operator==(const cLazyVector& a, const Vec& b) { return a.Get() == b; }

private:
    struct sBox {
        Vec v;
        std::atomic<uint32_t> nHolders{1};
    };

    // The shared empty list; a constant so no caller can fill it.
    static const Vec& Empty()
    {
        static const Vec s_Empty;
        return s_Empty;
    }
    static sBox* Clone(const Vec& v) { return v.empty() ? nullptr : new sBox{v}; }
    static sBox* Take(Vec&& v) { return v.empty() ? nullptr : new sBox{std::move(v)}; }

    // A vector this holder alone reads (and may have handed out).
    bool Owned() const { return m_lpBox && !Shared(); }
    sBox* Acquire() const
    {
        m_lpBox->nHolders.fetch_add(1, std::memory_order_relaxed);
        return m_lpBox;
    }
    void Release() noexcept
    {
        if (m_lpBox && m_lpBox->nHolders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_lpBox;
        m_lpBox = nullptr;
    }
    // Edit(), keeping pos pointing at the same place of the list.
    Vec& EditAt(const_iterator& pos)
    {
        if (!m_lpBox) {
            pos = Edit().cbegin();
            return m_lpBox->v;
        }
        const auto offset = pos - m_lpBox->v.cbegin();
        Vec& vec = Edit();
        pos = vec.cbegin() + offset;
        return vec;
    }

    sBox* m_lpBox = nullptr;
};
