// A string that copies by sharing: one pointer in its owner, no allocation
// while it is empty, and copies of one text (a stage's cells painted from
// one palette entry all carry its name) hold the same block until one of
// them is changed. Used for the names of the records a stage holds by the
// hundred thousand, where a std::string would take 32 bytes in every cell.
//
// It reads as a const std::string& (str(), or implicitly), compares with
// strings and C strings, and is changed by assignment or through Edit(),
// which gives a string of its own first. Copies on different threads are
// safe (the count of holders is atomic); one holder is not to be changed
// on two threads at once, as with std::string.
#pragma once

#include <atomic>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class cSharedString {
public:
    cSharedString() = default;
    cSharedString(const std::string& s) { Set(std::string(s)); }
    cSharedString(std::string&& s) { Set(std::move(s)); }
    cSharedString(const char* s) { Set(std::string(s)); }
    cSharedString(const cSharedString& o) noexcept : m_pRep(o.m_pRep) { Hold(); }
    cSharedString(cSharedString&& o) noexcept : m_pRep(std::exchange(o.m_pRep, nullptr)) {}
    ~cSharedString() { Release(); }

    cSharedString& operator=(const cSharedString& o) noexcept
    {
        if (m_pRep != o.m_pRep) {
            Release();
            m_pRep = o.m_pRep;
            Hold();
        }
        return *this;
    }
    cSharedString& operator=(cSharedString&& o) noexcept
    {
        if (this != &o) {
            Release();
            m_pRep = std::exchange(o.m_pRep, nullptr);
        }
        return *this;
    }
    cSharedString& operator=(const std::string& s) { return assign(std::string_view(s)); }
    cSharedString& operator=(std::string&& s)
    {
        Release();
        Set(std::move(s));
        return *this;
    }
    cSharedString& operator=(const char* s) { return assign(std::string_view(s)); }

    // Replaces the text; an empty one frees the block.
    cSharedString& assign(std::string_view s)
    {
        if (m_pRep && m_pRep->nRefs.load(std::memory_order_acquire) == 1) {
            if (s.empty()) {
                Release();
            } else {
                m_pRep->s.assign(s.data(), s.size());
            }
            return *this;
        }
        Release();
        Set(std::string(s));
        return *this;
    }
    void clear() { Release(); }

    const std::string& str() const { return m_pRep ? m_pRep->s : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    // A string of this holder's own to change in place (valid until the
    // holder is next assigned or copied over).
    std::string& Edit()
    {
        if (!m_pRep) {
            m_pRep = new cRep;
        } else if (m_pRep->nRefs.load(std::memory_order_acquire) != 1) {
            cRep* own = new cRep;
            own->s = m_pRep->s;
            Release();
            m_pRep = own;
        }
        return m_pRep->s;
    }

    const char* c_str() const { return str().c_str(); }
    size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }

    // Whether two holders share one block (tests and memory checks).
    bool SharesWith(const cSharedString& o) const { return m_pRep && m_pRep == o.m_pRep; }

    friend bool operator==(const cSharedString& a, const cSharedString& b)
    {
        return a.m_pRep == b.m_pRep || a.str() == b.str();
    }
    friend bool operator==(const cSharedString& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const cSharedString& a, const char* b) { return a.str() == b; }
    friend bool operator<(const cSharedString& a, const cSharedString& b) { return a.str() < b.str(); }
    friend std::string operator+(const cSharedString& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const cSharedString& b) { return a + b.str(); }
    friend std::string operator+(const cSharedString& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const char* a, const cSharedString& b) { return a + b.str(); }
    friend std::ostream& operator<<(std::ostream& os, const cSharedString& s) { return os << s.str(); }

private:
    struct cRep {
        std::atomic<unsigned> nRefs{1};
        std::string s;
    };
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }
    void Set(std::string&& s)
    {
        m_pRep = nullptr;
        if (!s.empty()) {
            m_pRep = new cRep;
            m_pRep->s = std::move(s);
        }
    }
    void Hold() noexcept
    {
        if (m_pRep)
            m_pRep->nRefs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept
    {
        if (m_pRep && m_pRep->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_pRep;
        m_pRep = nullptr;
    }

    cRep* m_pRep = nullptr;
};
