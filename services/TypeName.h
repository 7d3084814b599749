#pragma once
// Readable, namespace-qualified C++ class names for the framework's warnings.
#include <string>
#include <typeindex>

namespace Services {

// "Services::EventSystem", "GameCore": the demangled name of the class.
std::string QualifiedName(std::type_index type);

}  // namespace Services
