#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vesk::test {

// Sets (or, given null, removes) an environment variable until the scope
// ends, then puts back what was there before.
class ScopedEnvValue {
 public:
  ScopedEnvValue(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvValue() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnvValue(const ScopedEnvValue&) = delete;
  ScopedEnvValue& operator=(const ScopedEnvValue&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace vesk::test
