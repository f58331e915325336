// Puts a program-wide value (the hooks table, the ticker's callbacks) back
// as it was when the scope ends, also when a failed ASSERT returns early.
#pragma once

#include <utility>

template <typename T>
class ScopedRestore {
public:
    explicit ScopedRestore(T& value) : value_(value), saved_(value) {}
    ~ScopedRestore() { value_ = std::move(saved_); }
    ScopedRestore(const ScopedRestore&) = delete;
    ScopedRestore& operator=(const ScopedRestore&) = delete;

private:
    T& value_;
    T saved_;
};
