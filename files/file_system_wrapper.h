#pragma once
// A file system that passes every call on to another one, through one
// place: around() is given each call, as the inner file system would make
// it, to make when and as it sees fit. A wrapper that adds one concern to
// every call (handing failures on, counting, failing chosen calls)
// overrides around() alone; one that changes a call's arguments overrides
// that call and passes it on through around() as well.

#include <type_traits>

#include "files/file_calls.h"
#include "files/file_system.h"

namespace korvat {

// A call of the inner file system, not yet made: a reference to a callable
// that gives the call's DOS error, valid while the call is under way.
class inner_call {
public:
    template <typename make_type>
    explicit inner_call(make_type& make)
        : make_(&make), run_([](void* made) { return (*static_cast<make_type*>(made))(); }) {}

    dos_error operator()() const { return run_(make_); }

private:
    void* make_;
    dos_error (*run_)(void*);
};

class file_system_wrapper : public file_system {
public:
    explicit file_system_wrapper(file_system& inner) : inner_(inner) {}

#define KORVAT_FILE_CALL_PASSED_ON(name, result, parameters, arguments)         \
    result name parameters override {                                           \
        return pass_on(file_call::name, [&] { return inner_.name arguments; }); \
    }
    KORVAT_FILE_CALLS(KORVAT_FILE_CALL_PASSED_ON)
#undef KORVAT_FILE_CALL_PASSED_ON

protected:
    // Makes the call, or not, and gives its outcome. For a call that gives
    // no DOS error (see can_fail) make gives none, and what around() gives
    // goes nowhere.
    virtual dos_error around(file_call, inner_call make) { return make(); }

    // Passes a call on through around(): what make gives, from the inner
    // file system.
    template <typename make_type>
    std::invoke_result_t<make_type&> pass_on(file_call call, make_type make) {
        using result = std::invoke_result_t<make_type&>;
        if constexpr (std::is_same_v<result, dos_error>) {
            return around(call, inner_call(make));
        } else if constexpr (std::is_void_v<result>) {
            auto made = [&] {
                make();
                return dos_error::none;
            };
            (void)around(call, inner_call(made));
        } else {
            result answer{};
            auto made = [&] {
                answer = make();
                return dos_error::none;
            };
            (void)around(call, inner_call(made));
            return answer;
        }
    }

    file_system& inner() { return inner_; }

private:
    file_system& inner_;
};

}  // namespace korvat
