#pragma once
// TComponent: a named persistent object with an owner and a component state.
#include "ComponentState.h"
#include "Persistent.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

/** A named object owned by another component; the owner frees what it owns. */
class TComponent : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    explicit TComponent(TComponent* AOwner);
    /** Frees the owned components, then leaves the owner. */
    ~TComponent() override;
    /** Frees the owned components, the last created first. */
    void DestroyComponents();

    TComponent* Owner() const { return FOwner; }
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    TComponentState ComponentState() const { return FComponentState; }
    void IncludeState(TComponentState Flags) { FComponentState |= Flags; }
    void ExcludeState(TComponentState Flags) { FComponentState &= ~Flags; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;
    /** The owned component with this name (case-insensitive), or null. */
    TComponent* FindComponent(const QString& Name) const;
    /** Calls Proc for each child that form data stores under this component (by default the
        owned components, when this is the Root). */
    virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);

    /** The events this component stores in form data, in stream order (none by default). */
    virtual QStringList EventNames() const { return {}; }
    /** The name of the Root method bound to Event, or empty when none is. */
    virtual QString EventHandlerName(const QString& Event) const
    {
        Q_UNUSED(Event);
        return {};
    }
    /** Binds Event to Root's Q_INVOKABLE method (or slot) named Method, called by name through
        the meta-object; returns false for an event this component does not have. */
    virtual bool SetEventHandler(const QString& Event, TComponent* Root, const QString& Method)
    {
        Q_UNUSED(Event);
        Q_UNUSED(Root);
        Q_UNUSED(Method);
        return false;
    }

    /** Called once the whole form holding this component has been read; clears csLoading. */
    virtual void Loaded();
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TComponent* FOwner;
    QString FName;
    TComponentState FComponentState = 0;
    std::vector<TComponent*> FComponents;
};
