#include "gameplay/core/framework/Injector.h"

#include <stdexcept>

#include "gameplay/core/framework/TypeName.h"

namespace Injection {

const std::vector<InjectField>* Injector::CachedFields(std::type_index type) const {
    auto it = _fieldsMap.find(type);
    return it == _fieldsMap.end() ? nullptr : &it->second;
}

void Injector::InjectExact(void* exact, std::type_index type, std::vector<InjectField> (*collect)(),
                           const std::type_info& staticType) {
    auto it = _fieldsMap.find(type);
    if (it == _fieldsMap.end()) {
        // The field list is known for the type named at the call; an object reached only
        // through a base pointer must be registered or injected under its own type first.
        if (!collect)
            throw std::logic_error("Injector: " + TypeName(type) + " is injected through " +
                                   TypeName(staticType) + ", whose fields are not its own");
        it = _fieldsMap.emplace(type, collect()).first;
    }
    for (const InjectField& field : it->second) {
        const Context::Item* item = _context->Find(field.type);
        if (!item)
            throw LookupError("Injector: no " + TypeName(field.type) + " registered for field " + field.name +
                              " of " + TypeName(type));
        field.set(exact, item->_ptr);
    }
}

}  // namespace Injection
