#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <variant>

namespace orvela::commands {

// What a command answers: a JSON value (resolves the page's promise) or an error text (rejects
// it with that text as a JSON string).
class CommandResult {
 public:
  static CommandResult value(nlohmann::json v = nullptr) { return CommandResult(std::move(v)); }
  static CommandResult error(std::string text) { return CommandResult(Error{std::move(text)}); }

  bool ok() const { return std::holds_alternative<nlohmann::json>(data_); }
  const nlohmann::json& json() const { return std::get<nlohmann::json>(data_); }
  const std::string& error_text() const { return std::get<Error>(data_).text; }

 private:
  struct Error {
    std::string text;
  };
  explicit CommandResult(nlohmann::json v) : data_(std::move(v)) {}
  explicit CommandResult(Error e) : data_(std::move(e)) {}
  std::variant<nlohmann::json, Error> data_;
};

// A decoded value or the rejection text of its decoder.
template <class T>
class Decoded {
 public:
  Decoded(T value) : data_(std::move(value)) {}  // NOLINT(google-explicit-constructor): value or error by design
  static Decoded failure(std::string text) { return Decoded(Failure{std::move(text)}); }

  bool ok() const { return data_.index() == 0; }
  const T& value() const { return std::get<0>(data_); }
  T& value() { return std::get<0>(data_); }
  const std::string& error_text() const { return std::get<1>(data_).text; }

 private:
  struct Failure {
    std::string text;
  };
  explicit Decoded(Failure f) : data_(std::move(f)) {}
  std::variant<T, Failure> data_;
};

}  // namespace orvela::commands
