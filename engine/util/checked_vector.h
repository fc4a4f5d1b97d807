#pragma once
// CheckedVector: every table and list that is indexed by a number from data
// or from the player. An index outside the list writes
// "err Vector外参照 [index] ( size , 16 )" to both logs, asks the program to
// close and yields element 0, so the caller can finish its step with harmless
// data while the close request is on its way. An empty list yields a
// default-constructed scratch element of the calling thread.

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes the index error to the logs and posts the close request.
void ReportIndexError(long long index, long long size);

template <class T>
class CheckedVector : public std::vector<T> {
public:
    using std::vector<T>::vector;

    T& At(long long index) {
        if (index >= 0 && index < static_cast<long long>(this->size()))
            return std::vector<T>::operator[](static_cast<size_t>(index));
        return Fallback(index);
    }
    const T& At(long long index) const { return const_cast<CheckedVector*>(this)->At(index); }

    T& operator[](long long index) { return At(index); }
    const T& operator[](long long index) const { return At(index); }

    // The signed size, as the original compares it.
    int32_t Size() const { return static_cast<int32_t>(this->size()); }
    bool InRange(long long index) const {
        return index >= 0 && index < static_cast<long long>(this->size());
    }

private:
    T& Fallback(long long index) {
        ReportIndexError(index, static_cast<long long>(this->size()));
        if (!this->empty()) return std::vector<T>::operator[](0);
        thread_local T scratch{};
        scratch = T{};
        return scratch;
    }
};
