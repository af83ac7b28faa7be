// The member lists of the program's hook records, so that a check can walk
// every slot after the wiring.
//
// A record lists its members once, beside its declaration, in the record's
// namespace:
//
//   struct LeaveHooks { std::function<void()> stop; int frames = 0; };
//   VESK_SLOTS(LeaveHooks, stop, frames)
//
// The list names every member in declaration order: a compile-time check
// counts the record's members and fails the build when the list holds more
// or fewer. The walker below hands each std::function member to a visitor
// with the record's and the member's names, goes into a member that is a
// listed record of its own, and passes over plain data.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace vesk::slots {

// An aggregate's members, counted by the longest brace list that initialises
// it: each element converts to whatever member stands in its place.
struct AnyMember {
  template <class T>
  operator T() const;  // unevaluated contexts only
};

template <class T, std::size_t... I>
constexpr bool initialisesWith(std::index_sequence<I...>) {
  return requires { T{(void(I), AnyMember{})...}; };
}

template <class T, std::size_t N = 0>
constexpr std::size_t memberCount() {
  if constexpr (initialisesWith<T>(std::make_index_sequence<N + 1>{}))
    return memberCount<T, N + 1>();
  else
    return N;
}

template <class T>
struct IsFunction : std::false_type {};
template <class Signature>
struct IsFunction<std::function<Signature>> : std::true_type {};

// Something forEachMember takes, for a listed record (found by argument-dependent lookup).
struct NoVisit {
  template <class M>
  void operator()(const char*, M&) const {}
};
template <class T>
concept Listed = requires(T& record) { forEachMember(record, NoVisit{}); };

// Calls slot("Record::member", bound) for every std::function member of the
// record and of the listed records it holds, each named by the record that
// declares it.
template <class Record, class Slot>
void walk(Record& record, Slot&& slot) {
  const std::string prefix = std::string(recordName(&record)) + "::";
  forEachMember(record, [&](const char* name, auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (IsFunction<M>::value)
      slot(prefix + name, static_cast<bool>(member));
    else if constexpr (Listed<M>)
      walk(member, slot);
  });
}

}  // namespace vesk::slots

// The machinery of VESK_SLOTS: one step of a list of up to 256 names.
#define VESK_SLOTS_PARENS ()
#define VESK_SLOTS_EXPAND(...) VESK_SLOTS_EXPAND4(VESK_SLOTS_EXPAND4(VESK_SLOTS_EXPAND4(VESK_SLOTS_EXPAND4(__VA_ARGS__))))
#define VESK_SLOTS_EXPAND4(...) VESK_SLOTS_EXPAND3(VESK_SLOTS_EXPAND3(VESK_SLOTS_EXPAND3(VESK_SLOTS_EXPAND3(__VA_ARGS__))))
#define VESK_SLOTS_EXPAND3(...) VESK_SLOTS_EXPAND2(VESK_SLOTS_EXPAND2(VESK_SLOTS_EXPAND2(VESK_SLOTS_EXPAND2(__VA_ARGS__))))
#define VESK_SLOTS_EXPAND2(...) VESK_SLOTS_EXPAND1(VESK_SLOTS_EXPAND1(VESK_SLOTS_EXPAND1(VESK_SLOTS_EXPAND1(__VA_ARGS__))))
#define VESK_SLOTS_EXPAND1(...) __VA_ARGS__
#define VESK_SLOTS_EACH(step, ...) __VA_OPT__(VESK_SLOTS_EXPAND(VESK_SLOTS_EACH_ONE(step, __VA_ARGS__)))
#define VESK_SLOTS_EACH_ONE(step, name, ...) step(name) __VA_OPT__(VESK_SLOTS_EACH_AGAIN VESK_SLOTS_PARENS(step, __VA_ARGS__))
#define VESK_SLOTS_EACH_AGAIN() VESK_SLOTS_EACH_ONE
#define VESK_SLOTS_VISIT(name) visit(#name, record.name);
#define VESK_SLOTS_ONE(name) +1

#define VESK_SLOTS(Record, ...)                                                               \
  constexpr const char* recordName(const Record*) { return #Record; }                          \
  template <class Visit>                                                                      \
  void forEachMember(Record& record, Visit&& visit) {                                         \
    VESK_SLOTS_EACH(VESK_SLOTS_VISIT, __VA_ARGS__)                                            \
  }                                                                                           \
  static_assert(::vesk::slots::memberCount<Record>() == 0 VESK_SLOTS_EACH(VESK_SLOTS_ONE, __VA_ARGS__), \
                #Record ": the member list beside it names more or fewer members than it has");
