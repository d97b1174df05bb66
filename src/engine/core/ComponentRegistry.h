#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventArg.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"

// One designer field: read from content, written out for tools and tests.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Other;
  std::vector<std::string> enumNames;  // the members of an Enum field
  std::function<std::string(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
};

// One public operation callable by name (animation events, UI bindings, timed calls).
struct OperationInfo {
  std::string name;
  std::function<void(Component&, const EventArg&)> call;
  // Loads the asset an argument names ahead of the first call (empty when the operation
  // takes no asset), so that a sound first played in play is not read from disk then.
  std::function<void(const EventArg&)> preload;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OperationInfo* FindOperation(const std::string& n) const {
    for (auto& o : operations)
      if (o.name == n) return &o;
    return nullptr;
  }
};

// Converts an operation's one argument from what the caller gave.
template <class A, class Enable = void>
struct ArgConvert;
template <>
struct ArgConvert<float> {
  static float From(const EventArg& a) { return a.AsFloat(); }
};
template <>
struct ArgConvert<int> {
  static int From(const EventArg& a) { return a.AsInt(); }
};
template <>
struct ArgConvert<bool> {
  static bool From(const EventArg& a) { return a.AsInt() != 0; }
};
template <>
struct ArgConvert<std::string> {
  static const std::string& From(const EventArg& a) { return a.Text(); }
};
template <>
struct ArgConvert<GameObject*> {
  static GameObject* From(const EventArg& a) { return a.AsObject(); }
};
template <class T>
struct ArgConvert<std::shared_ptr<T>> {
  static std::shared_ptr<T> From(const EventArg& a) {
    std::string error;
    const std::string& path = a.Text();
    return path.empty() ? nullptr : Assets::Get<T>(path, error);
  }
};
template <class T>
inline constexpr bool kIsAsset = false;
template <class T>
inline constexpr bool kIsAsset<std::shared_ptr<T>> = true;

// Collects a component type's fields and operations. Member pointers of base classes
// are accepted, so a type inherits its base's table through Inherit<Base>().
template <class T>
class TypeBuilder {
 public:
  using Type = T;
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class Base>
  void Inherit() {
    TypeBuilder<Base> base(type_);
    Base::Describe(base);
  }

  template <class M, class C>
  void Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldKind kind = FieldKind::Other;
    std::vector<std::string> enumNames;
    if constexpr (requires { FieldCodec<M>::kKind; }) kind = FieldCodec<M>::kKind;
    if constexpr (requires { FieldCodec<M>::Names(); }) enumNames = FieldCodec<M>::Names();
    type_.fields.push_back(
        {name, kind, std::move(enumNames),
         [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
           return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
         },
         [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); }});
  }

  // A number field whose content value must lie in range (the default stays as set).
  template <class M, class C>
  void Field(const char* name, M C::*member, NumberRange range) {
    static_assert(std::is_arithmetic_v<M>);
    Field(name, member);
    type_.fields.back().read = [member, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      M value{};
      auto error = FieldCodec<M>::Read(j, value, ctx);
      if (error.empty()) error = range.Check(static_cast<double>(value));
      if (error.empty()) static_cast<T&>(c).*member = value;
      return error;
    };
  }

  template <class R, class C>
  void Operation(const char* name, R (C::*fn)()) {
    Add(name, [fn, n = std::string(name)](T& self, const EventArg&) {
      if constexpr (std::is_same_v<R, Routine>)
        self.StartRoutine((self.*fn)(), n);
      else
        (self.*fn)();
    });
  }
  template <class R, class C, class A>
  void Operation(const char* name, R (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    Add(name, [fn, n = std::string(name)](T& self, const EventArg& a) {
      if constexpr (std::is_same_v<R, Routine>)
        self.StartRoutine((self.*fn)(ArgConvert<Arg>::From(a)), n);
      else
        (self.*fn)(ArgConvert<Arg>::From(a));
    });
    if constexpr (kIsAsset<Arg>)
      type_.operations.back().preload = [](const EventArg& a) { ArgConvert<Arg>::From(a); };
  }

 private:
  template <class F>
  void Add(const char* name, F f) {
    type_.operations.push_back(
        {name, [f](Component& c, const EventArg& a) { f(static_cast<T&>(c), a); }, {}});
  }
  ComponentType& type_;
};

// Declares a designer field under its member's own name, so the name is written once:
// FIELD(t, maxSpeed) in a Describe(TypeBuilder<NewPlayer>& t); FIELD(t, mass, NumberRange{0, 1e6})
// also bounds a number.
#define FIELD(builder, member, ...) \
  (builder).Field(#member,          \
                  &std::remove_reference_t<decltype(builder)>::Type::member __VA_OPT__(, ) __VA_ARGS__)

// Every component type that content can name.
class ComponentRegistry {
 public:
  template <class T>
  static bool Register(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = typeid(T);
    const ComponentType* raw = type.get();
    type->create = [raw]() -> std::unique_ptr<Component> {
      auto c = std::make_unique<T>();
      c->type_ = raw;
      c->physicsHooks_ = PhysicsHooksOf<T>();
      return c;
    };
    TypeBuilder<T> builder(*type);
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) T::Describe(builder);
    Types()[name] = std::move(type);
    return true;
  }
  static const ComponentType* Find(const std::string& name);
  static const ComponentType* Find(std::type_index type);
  // Loads what the argument of every registered operation of that name would load.
  static void PreloadArgument(const std::string& operation, const EventArg& argument);
  static std::vector<std::string> Names();

 private:
  static std::map<std::string, std::unique_ptr<ComponentType>>& Types();
};

// Registers a component type for content under its class name.
#define REGISTER_COMPONENT(Type) \
  [[maybe_unused]] static const bool kRegistered_##Type = ComponentRegistry::Register<Type>(#Type)
