#pragma once
// TPersistent: the base of every object whose published properties travel in form data.
#include <QMetaObject>
#include <QObject>

class TFiler;

/** Base of objects that can be assigned from one another and streamed as form data. */
class TPersistent {
    Q_GADGET
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    virtual ~TPersistent();

    /** Copies Source into this object; raises "Cannot assign a %s to a %s" when neither side
        knows how (a null Source is named nil). */
    virtual void Assign(const TPersistent* Source);
    /** The meta-object that lists this object's published properties (most derived class). */
    virtual const QMetaObject* MetaObject() const { return &staticMetaObject; }
    /** The address Qt's gadget property calls expect; a QObject returns null and uses AsQObject. */
    virtual void* MetaInstance() { return this; }
    /** This object as a QObject, for classes that are one (controls, windows). */
    virtual QObject* AsQObject() { return nullptr; }
    /** The object this one belongs to, if any. */
    virtual TPersistent* GetOwner() const { return nullptr; }
    /** The hook through which a class streams custom (unpublished) properties. */
    virtual void DefineProperties(TFiler& Filer);
    /** The class name, as form data writes it. */
    const char* ClassName() const { return MetaObject()->className(); }

protected:
    /** Called by Assign when this object cannot take Source itself; the default refuses. */
    virtual void AssignTo(TPersistent* Dest) const;
};

// The two overrides every persistent gadget class adds next to its Q_GADGET.
#define VISTREL_PERSISTENT_META                                                     \
public:                                                                             \
    const QMetaObject* MetaObject() const override { return &staticMetaObject; }   \
    void* MetaInstance() override { return this; }                                  \
                                                                                    \
private:
