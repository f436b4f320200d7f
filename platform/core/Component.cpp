/*
 * Keeps the ownership tree: a component enters its owner's list when constructed and leaves it
 * when destroyed, taking its own components along.
 */
#include "Component.h"

#include "Exceptions.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    // Set first, so owned components can see the state while they are being freed.
    IncludeState(csDestroying);
    DestroyComponents();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        FComponents.pop_back();
        // Off the list and without an owner, the child skips the search in its destructor. The
        // list is read afresh each turn, so a child may free its siblings.
        last->FOwner = nullptr;
        delete last;
    }
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount()) RaiseListIndexError(Index);
    return FComponents[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(const QString& Name) const
{
    if (Name.isEmpty()) return nullptr;
    for (TComponent* c : FComponents)
        if (c->FName.compare(Name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Only the root lists children, so nested owners add none.
    if (Root != this) return;
    for (TComponent* c : FComponents) Proc(c);
}

void TComponent::Loaded()
{
    ExcludeState(csLoading);
}
