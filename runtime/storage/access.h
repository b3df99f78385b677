// Field accessors for generated record types.
//
// The generator fills each FieldDesc with the accessor functions of one member
// (or one element of a DIM member or group): FieldIO<&KVL00500::KVL00501> for a
// plain member, ElemIO<&T::F, 3> for element 3 of a DIM member, GroupIO<&T::G,
// 2, &T::G_t::F> for a field of element 2 of a DIM group. Codec<T> converts one
// value type of runtime/core to and from the stored representation.
//
// Namespace kvl::storage.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include "runtime/core/array.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/storage/schema.h"

namespace kvl::storage {

template <class T>
struct Codec;

template <class T>
  requires std::is_integral_v<T>
struct Codec<T> {
  static std::int64_t getInt(const T& v) { return static_cast<std::int64_t>(v); }
  static bool setInt(T& v, std::int64_t x) {
    if (x < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        x > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
      return false;
    v = static_cast<T>(x);
    return true;
  }
  static std::string_view getText(const T&) { return {}; }
  static void setText(T&, std::string_view) {}
};

template <int D, int P>
struct Codec<Decimal<D, P>> {
  static_assert(D <= 18, "a stored DECIMAL holds at most 18 digits");
  static std::int64_t getInt(const Decimal<D, P>& v) { return static_cast<std::int64_t>(v.Scaled()); }
  static bool setInt(Decimal<D, P>& v, std::int64_t x) { return v.SetScaled(x) == DecimalStatus::Ok; }
  static std::string_view getText(const Decimal<D, P>&) { return {}; }
  static void setText(Decimal<D, P>&, std::string_view) {}
};

template <std::size_t N>
struct Codec<Str<N>> {
  static std::int64_t getInt(const Str<N>&) { return 0; }
  static bool setInt(Str<N>&, std::int64_t) { return false; }
  static std::string_view getText(const Str<N>& v) { return v.View(); }
  static void setText(Str<N>& v, std::string_view s) { v.Set(s); }
};

template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
  using Class = C;
  using Field = F;
};

// A plain member.
template <auto M>
struct FieldIO {
  using C = typename MemberOf<decltype(M)>::Class;
  using F = typename MemberOf<decltype(M)>::Field;
  static std::int64_t getInt(const void* r) { return Codec<F>::getInt(static_cast<const C*>(r)->*M); }
  static bool setInt(void* r, std::int64_t v) { return Codec<F>::setInt(static_cast<C*>(r)->*M, v); }
  static std::string_view getText(const void* r) { return Codec<F>::getText(static_cast<const C*>(r)->*M); }
  static void setText(void* r, std::string_view v) { Codec<F>::setText(static_cast<C*>(r)->*M, v); }
  static const void* address(const void* r) { return &(static_cast<const C*>(r)->*M); }
};

// Element I (1-based) of a DIM member.
template <auto M, int I>
struct ElemIO {
  using C = typename MemberOf<decltype(M)>::Class;
  using A = typename MemberOf<decltype(M)>::Field;
  using F = std::remove_cvref_t<decltype(std::declval<A&>()[1])>;
  static std::int64_t getInt(const void* r) { return Codec<F>::getInt((static_cast<const C*>(r)->*M)[I]); }
  static bool setInt(void* r, std::int64_t v) { return Codec<F>::setInt((static_cast<C*>(r)->*M)[I], v); }
  static std::string_view getText(const void* r) { return Codec<F>::getText((static_cast<const C*>(r)->*M)[I]); }
  static void setText(void* r, std::string_view v) { Codec<F>::setText((static_cast<C*>(r)->*M)[I], v); }
  static const void* address(const void* r) { return &(static_cast<const C*>(r)->*M)[I]; }
};

// Field S of element I (1-based) of a DIM group G.
template <auto G, int I, auto S>
struct GroupIO {
  using C = typename MemberOf<decltype(G)>::Class;
  using E = typename MemberOf<decltype(S)>::Class;
  using F = typename MemberOf<decltype(S)>::Field;
  static const E& elem(const void* r) { return (static_cast<const C*>(r)->*G)[I]; }
  static E& elem(void* r) { return (static_cast<C*>(r)->*G)[I]; }
  static std::int64_t getInt(const void* r) { return Codec<F>::getInt(elem(r).*S); }
  static bool setInt(void* r, std::int64_t v) { return Codec<F>::setInt(elem(r).*S, v); }
  static std::string_view getText(const void* r) { return Codec<F>::getText(elem(r).*S); }
  static void setText(void* r, std::string_view v) { Codec<F>::setText(elem(r).*S, v); }
  static const void* address(const void* r) { return &(elem(r).*S); }
};

// The descriptor of one stored field with the accessors of IO.
template <class IO>
constexpr FieldDesc MakeField(const char* label, const char* column, FieldType type, int size, int digits, int places) {
  return FieldDesc{label, column, type, size, digits, places, &IO::getInt, &IO::setInt, &IO::getText, &IO::setText,
                   &IO::address};
}

}  // namespace kvl::storage
