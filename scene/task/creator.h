// Task creators: one per task class, found by type name in the creator list
// (factory.h). Create allocates and constructs a task of the class with
// (this creator, name, params) and returns it, null when memory is short.
#pragma once
#include <new>

#include "core/util/link.h"

class core_cParam;
class zov_cTask;

class zov_cCreator : public core_cLink {
 public:
  zov_cCreator() = default;
  zov_cCreator(const zov_cCreator&) = delete;
  zov_cCreator& operator=(const zov_cCreator&) = delete;
  // Virtual operations, in slot order: destructor, Create, TypeName.
  ~zov_cCreator() override {}
  virtual zov_cTask* Create(const char* name, const core_cParam* params) = 0;
  virtual const char* TypeName() const = 0;
};

// The creator of task class T, constructed as T (creator, name, params).
template <class T>
class zov_cCreatorOf : public zov_cCreator {
 public:
  explicit constexpr zov_cCreatorOf(const char* typeName) : m_TypeName(typeName) {}
  zov_cTask* Create(const char* name, const core_cParam* params) override {
    return new (std::nothrow) T(this, name, params);
  }
  const char* TypeName() const override { return m_TypeName; }

 private:
  const char* m_TypeName;
};
