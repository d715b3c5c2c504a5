// Checked containers: std::vector and std::list with element access that
// never reads or writes outside the container.
//
// A failed access logs "err V[index] ( size , element size )" (or "err L[..]")
// to both logs, asks the program to close (SysRequestClose, the WM_CLOSE of
// the main window) and hands back element 0 (vectors) or the list's default
// element. A failed access to an empty vector has no element to hand back and
// throws std::out_of_range; thread entry points and event dispatch catch it
// (see CatchAndLog) and continue into the close that was requested.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <list>
#include <stdexcept>
#include <type_traits>
#include <vector>

// Logs a failed access and requests the close. `kind` is 'V' or 'L'.
void ReportAccessFailure(char kind, long long index, long long size, long long elementSize);

template <class T>
class cVector : public std::vector<T> {
public:
    using Base = std::vector<T>;
    using Base::Base;
    cVector() = default;
    cVector(const Base& v) : Base(v) {}
    cVector(Base&& v) : Base(std::move(v)) {}

    T& operator[](long long index) { return Base::operator[](Check(index)); }
    const T& operator[](long long index) const
    {
        return Base::operator[](const_cast<cVector*>(this)->Check(index));
    }

    // True when index addresses an element; no log, no close request.
    bool InRange(long long index) const
    {
        return index >= 0 && static_cast<unsigned long long>(index) < Base::size();
    }

    // Inserts before index; an index at or past the end appends.
    void Insert(unsigned index, const T& value)
    {
        if (index >= Base::size())
            Base::push_back(value);
        else
            Base::insert(Base::begin() + index, value);
    }

    int Erase(unsigned index)
    {
        if (index >= Base::size())
            return 0;
        Base::erase(Base::begin() + index);
        return 1;
    }

    // Removes n elements at index; 0 as soon as index is not below the size.
    int EraseN(unsigned index, int n)
    {
        for (int i = 0; i < n; ++i)
            if (!Erase(index))
                return 0;
        return 1;
    }

    void Reset(unsigned n)
    {
        Base::clear();
        Base::resize(n, T());
    }

    size_t Fill(const T& value)
    {
        std::fill(Base::begin(), Base::end(), value);
        return Base::size();
    }

    // Vectors of pointers: removes every element equal to p, keeping order.
    template <class P>
    bool Remove(P p)
    {
        auto it = std::remove(Base::begin(), Base::end(), p);
        bool removed = it != Base::end();
        Base::erase(it, Base::end());
        return removed;
    }

    // Counted vectors of records (see cSerializable); defined in Serializable.h.
    void LoadRecords(FILE* fp);
    void SaveRecords(FILE* fp);

private:
    size_t Check(long long index)
    {
        if (index >= 0 && static_cast<unsigned long long>(index) < Base::size())
            return static_cast<size_t>(index);
        ReportAccessFailure('V', index, static_cast<long long>(Base::size()),
                            static_cast<long long>(sizeof(T)));
        if (Base::empty())
            throw std::out_of_range("invalid vector<T> subscript");
        return 0;
    }
};

template <class T>
class cList : public std::list<T> {
public:
    using Base = std::list<T>;
    using Base::Base;
    cList() = default;

    T& operator[](long long pos)
    {
        if (pos >= 0 && static_cast<unsigned long long>(pos) < Base::size()) {
            auto it = Base::begin();
            std::advance(it, pos);
            return *it;
        }
        ReportAccessFailure('L', pos, static_cast<long long>(Base::size()),
                            static_cast<long long>(sizeof(T)));
        return DefaultElement();
    }

    static T& DefaultElement()
    {
        static T element{};
        return element;
    }
};

// Runs fn and logs (instead of propagating) a std::exception or any other
// throw, for thread entry points and event dispatch. Returns false when
// something was caught.
template <class Fn>
bool CatchAndLog(const char* where, Fn&& fn);

void LogCaughtException(const char* where, const char* what);

template <class Fn>
bool CatchAndLog(const char* where, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        LogCaughtException(where, e.what());
    } catch (...) {
        LogCaughtException(where, "unknown exception");
    }
    return false;
}
