#include "SvgElementReader.h"

#include "SvgImport.h"

#include <libxml/tree.h>

// GCC follows SVG++'s arc iterator into paths where it cannot see the points set before use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <svgpp/policy/xml/libxml2.hpp>
#include <svgpp/svgpp.hpp>

#include <QString>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <numbers>

namespace {

// Well beyond any picture a control shows; keeps every later product finite and exact enough.
constexpr double CoordinateLimit = 1e7;
constexpr double ArcLimit = 1e15, MinArcRadius = 1e-9;

// Arcs come as they are written and are converted here, where their numbers can be checked.
struct TPathPolicy : svgpp::policy::path::minimal {
    static const bool arc_as_cubic_bezier = false;
};

enum class TShapeKind { Path, Rect, Circle, Ellipse, Polygon, Polyline };

// Gathers one element's events from SVG++. SVG++ may hand over a path before the element's
// transform, so the path is kept in user space and mapped once the element is read.
class TElementContext {
public:
    TElementContext(const TSvgInherited& Parent, double MaxError, std::size_t& VerticesLeft)
        : FInherited(Parent), FMaxError(MaxError), FVerticesLeft(VerticesLeft) {}

    // Children are never entered (the walk is the caller's), but SVG++ asks for these.
    void on_enter_element(svgpp::tag::element::any) {}
    void on_exit_element() {}

    void transform_matrix(const boost::array<double, 6>& M)
    {
        FInherited.Transform = QTransform(M[0], M[1], M[2], M[3], M[4], M[5]) * FInherited.Transform;
    }
    void set(svgpp::tag::attribute::fill_rule, svgpp::tag::value::nonzero) { FInherited.EvenOdd = false; }
    void set(svgpp::tag::attribute::fill_rule, svgpp::tag::value::evenodd) { FInherited.EvenOdd = true; }
    void set(svgpp::tag::attribute::fill_rule, svgpp::tag::value::inherit) {}

    void path_move_to(double X, double Y, svgpp::tag::coordinate::absolute) { Record(TStep::Move, {X, Y}); }
    void path_line_to(double X, double Y, svgpp::tag::coordinate::absolute) { Record(TStep::Line, {X, Y}); }
    void path_cubic_bezier_to(double X1, double Y1, double X2, double Y2, double X, double Y,
                              svgpp::tag::coordinate::absolute)
    {
        Record(TStep::Cubic, {X, Y}, {X1, Y1}, {X2, Y2});
    }
    void path_elliptical_arc_to(double Rx, double Ry, double Rotation, bool LargeArc, bool Sweep, double X, double Y,
                                svgpp::tag::coordinate::absolute)
    {
        // SVG++'s arc conversion turns numbers this large (or radii this small) into NaN it then
        // casts to an int; such arcs are refused, or drawn as the line they all but are.
        for (const double v : {Rx, Ry, Rotation, X, Y})
            if (!(std::fabs(v) <= ArcLimit)) throw ESvgError(QStringLiteral("an arc's numbers lie beyond 10^15"));
        if (!(std::fabs(Rx) > MinArcRadius && std::fabs(Ry) > MinArcRadius)) return Record(TStep::Line, {X, Y});
        FArcs.push_back({std::fabs(Rx), std::fabs(Ry), Rotation, LargeArc, Sweep});
        Record(TStep::Arc, {X, Y});
    }
    void path_close_subpath() { Record(TStep::Close, {}); }
    void path_exit() {}

    const TSvgInherited& Inherited() const { return FInherited; }
    /** The path, flattened in picture coordinates. */
    TFilledShape TakeShape()
    {
        for (const TStep& step : FSteps) Replay(step);
        EndRing();
        return {std::move(FRings), FInherited.EvenOdd};
    }
    /** Whether the one sub-path drawn ends where it began (a polyline that encloses). */
    bool EndsWhereItBegan() const { return FClosedByPoint.size() == 1 && FClosedByPoint.front(); }

private:
    struct TStep {
        enum TKind { Move, Line, Cubic, Arc, Close } Kind;
        QPointF To, Control1, Control2;
    };
    struct TArc {
        double Rx, Ry, Rotation;
        bool LargeArc, Sweep;
    };

    void Record(TStep::TKind Kind, QPointF To, QPointF Control1 = {}, QPointF Control2 = {})
    {
        // Nearly every step makes a vertex, so this bounds the steps kept too.
        if (FSteps.size() >= 2 * MaxOutlineVertices) Overflow();
        FSteps.push_back({Kind, To, Control1, Control2});
    }

    void Replay(const TStep& Step)
    {
        switch (Step.Kind) {
        case TStep::Move:
            EndRing();
            FRing.push_back(Map(Step.To));
            FCurrent = FStart = Step.To;
            return;
        case TStep::Line:
            StartIfNeeded();
            Add(Map(Step.To));
            break;
        case TStep::Cubic:
            StartIfNeeded();
            Flatten(Map(FCurrent), Map(Step.Control1), Map(Step.Control2), Map(Step.To), FMaxError);
            break;
        case TStep::Arc:
            StartIfNeeded();
            ReplayArc(FArcs[FArcsReplayed++], Step.To);
            break;
        case TStep::Close:
            EndRing();
            FCurrent = FStart;
            return;
        }
        FCurrent = Step.To;
    }

    // The arc as cubic curves, by SVG++'s own conversion (in user space, where it is elliptic).
    void ReplayArc(TArc Arc, const QPointF& To)
    {
        if (FCurrent == To) return;
        const double rotation = Arc.Rotation * std::numbers::pi / 180;
        double cx = 0, cy = 0, theta1 = 0, theta2 = 0;
        svgpp::arc_endpoint_to_center(FCurrent.x(), FCurrent.y(), To.x(), To.y(), Arc.Rx, Arc.Ry, rotation,
                                      Arc.LargeArc, Arc.Sweep, cx, cy, theta1, theta2);
        if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) || !std::isfinite(theta2))
            throw ESvgError(QStringLiteral("an arc cannot be drawn"));
        if (Arc.Sweep && theta2 < theta1) theta2 += 2 * std::numbers::pi;
        if (!Arc.Sweep && theta2 > theta1) theta2 -= 2 * std::numbers::pi;
        using TConvert = svgpp::arc_to_bezier<double>;
        const TConvert curves(cx, cy, Arc.Rx, Arc.Ry, rotation, TConvert::circle_angle_tag(), theta1, theta2,
                              TConvert::max_angle_tag(), CurveAngle(Arc));
        QPointF from = FCurrent;
        for (TConvert::iterator it(curves); !it.eof(); it.advance()) {
            Flatten(Map(from), Map({it.p1x(), it.p1y()}), Map({it.p2x(), it.p2y()}), Map({it.p3x(), it.p3y()}),
                    FMaxError / 2);
            from = QPointF(it.p3x(), it.p3y());
        }
    }

    // SVG++'s cubic for a quarter of a circle strays from it by 2e-3 of the radius (measured; its
    // construction keeps the ends' tangents, not the best fit), and by the sixth power of a
    // smaller angle: quarters would miss E on any but small arcs, so the angle is chosen to keep
    // the curves within half of E in picture pixels (the flattening takes the other half).
    double CurveAngle(const TArc& Arc) const
    {
        const QTransform& t = FInherited.Transform;
        const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
        const double radius = std::max(Arc.Rx, Arc.Ry) * scale;
        const double angle = std::numbers::pi / 2 * std::pow(FMaxError / (2 * 2e-3 * radius), 1.0 / 6);
        return std::isfinite(angle) ? std::clamp(angle, 1e-3, std::numbers::pi / 2) : std::numbers::pi / 2;
    }

    // An affine map of a curve is the curve of the mapped control points, so the curve is
    // flattened where E is measured: in picture pixels.
    void Flatten(const QPointF& P0, const QPointF& P1, const QPointF& P2, const QPointF& P3, double MaxError)
    {
        // A polyline of n even steps stays within |B''|max / (8 n^2) of the curve, and
        // |B''| <= 6 max(|p0 - 2 p1 + p2|, |p1 - 2 p2 + p3|).
        const double bend = std::max(std::hypot(P0.x() - 2 * P1.x() + P2.x(), P0.y() - 2 * P1.y() + P2.y()),
                                     std::hypot(P1.x() - 2 * P2.x() + P3.x(), P1.y() - 2 * P2.y() + P3.y()));
        const double steps = std::ceil(std::sqrt(6 * bend / (8 * MaxError)));
        if (!(steps < static_cast<double>(MaxOutlineVertices - FShapeVertices))) Overflow();
        const int n = std::max(1, static_cast<int>(steps));
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, s = 1 - t;
            const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
            Add(QPointF(a * P0.x() + b * P1.x() + c * P2.x() + d * P3.x(),
                        a * P0.y() + b * P1.y() + c * P2.y() + d * P3.y()));
        }
    }

    QPointF Map(const QPointF& P) const
    {
        const QPointF p = FInherited.Transform.map(P);
        if (!(std::fabs(p.x()) <= CoordinateLimit && std::fabs(p.y()) <= CoordinateLimit))
            throw ESvgError(QStringLiteral("a coordinate lies beyond 10^7 pixels or is not a number"));
        return p;
    }
    void StartIfNeeded()
    {
        // A drawing command after a close starts at the closed sub-path's first point.
        if (FRing.empty()) FRing.push_back(Map(FCurrent));
    }
    void Add(const QPointF& P)
    {
        if (FShapeVertices >= MaxOutlineVertices || FVerticesLeft == 0) Overflow();
        ++FShapeVertices;
        --FVerticesLeft;
        FRing.push_back(P);
    }
    void EndRing()
    {
        if (FRing.empty()) return;
        const bool closedByPoint = FRing.size() > 1 && FRing.front() == FRing.back();
        FClosedByPoint.push_back(closedByPoint);
        if (closedByPoint) FRing.pop_back();
        if (FRing.size() >= 3) FRings.push_back(std::move(FRing));
        FRing.clear();
    }
    [[noreturn]] static void Overflow()
    {
        throw ESvgError(QStringLiteral("the outline has too many vertices"));
    }

    TSvgInherited FInherited;
    double FMaxError;
    std::size_t& FVerticesLeft;
    std::size_t FShapeVertices = 0;
    std::vector<TStep> FSteps;
    std::vector<TArc> FArcs;
    std::size_t FArcsReplayed = 0;
    QPointF FStart, FCurrent;
    std::vector<QPointF> FRing;
    std::vector<std::vector<QPointF>> FRings;
    std::vector<bool> FClosedByPoint;
};

// Elements are read one at a time; the caller walks their children.
template <class Context>
struct TOwnAttributesOnly : svgpp::policy::document_traversal_control::stub<Context> {
    static bool proceed_to_element_content(Context&) { return false; }
};

// Attributes SVG++ does not know (editors' own, CSS it has no use for) are left alone, as a
// renderer leaves them; a value it cannot read is an error.
template <class Context>
struct TLenientErrors : svgpp::policy::error::raise_exception<Context> {
    template <class... A>
    static bool unknown_attribute(Context const&, A const&...) { return true; }
};

using TProcessedElements =
    boost::mpl::insert<boost::mpl::insert<boost::mpl::insert<svgpp::traits::shape_elements,
                                                             svgpp::tag::element::svg>::type,
                                          svgpp::tag::element::g>::type,
                       svgpp::tag::element::a>::type;

using TProcessedAttributes =
    boost::mpl::insert<boost::mpl::insert<svgpp::traits::shapes_attributes_by_element,
                                          svgpp::tag::attribute::transform>::type,
                       svgpp::tag::attribute::fill_rule>::type;

using TTraversal = svgpp::document_traversal<
    svgpp::processed_elements<TProcessedElements>, svgpp::processed_attributes<TProcessedAttributes>,
    svgpp::path_policy<TPathPolicy>,
    svgpp::document_traversal_control_policy<TOwnAttributesOnly<TElementContext>>,
    svgpp::error_policy<TLenientErrors<TElementContext>>>;

bool NameIs(const xmlNode* Element, const char* Name)
{
    return Element->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(Element->name), Name) == 0;
}

// Runs Read, naming Element in any error it raises.
template <class Read>
auto Named(const xmlNode* Element, const Read& Reader)
{
    try {
        return Reader();
    } catch (const ESvgError& e) {
        throw ESvgError(QStringLiteral("%1: %2").arg(DescribeElement(Element), e.Message()));
    } catch (const std::exception& e) {
        throw ESvgError(QStringLiteral("%1: %2").arg(DescribeElement(Element), QString::fromUtf8(e.what())));
    }
}

template <class Tag>
void Load(xmlNode* Element, TElementContext& Context)
{
    TTraversal::load_expected_element(Element, Context, Tag());
}

}  // namespace

QString DescribeElement(const xmlNode* Element)
{
    QString text = QStringLiteral("<%1").arg(QString::fromUtf8(reinterpret_cast<const char*>(Element->name)));
    if (xmlChar* id = xmlGetProp(Element, BAD_CAST "id")) {
        text += QStringLiteral(" id=\"%1\"").arg(QString::fromUtf8(reinterpret_cast<const char*>(id)));
        xmlFree(id);
    }
    return text + QStringLiteral("> at line %1").arg(xmlGetLineNo(Element));
}

TSvgElementReader::TSvgElementReader(double MaxError, std::size_t VertexBudget)
    : FMaxError(MaxError), FVerticesLeft(VertexBudget)
{
}

bool TSvgElementReader::IsShape(const xmlNode* Element)
{
    for (const char* name : {"path", "rect", "circle", "ellipse", "polygon", "polyline"})
        if (NameIs(Element, name)) return true;
    return false;
}

bool TSvgElementReader::IsContainer(const xmlNode* Element)
{
    return NameIs(Element, "svg") || NameIs(Element, "g") || NameIs(Element, "a");
}

TSvgInherited TSvgElementReader::ReadContainer(xmlNode* Element, const TSvgInherited& Parent)
{
    return Named(Element, [&] {
        TElementContext context(Parent, FMaxError, FVerticesLeft);
        if (NameIs(Element, "g")) Load<svgpp::tag::element::g>(Element, context);
        else if (NameIs(Element, "a")) Load<svgpp::tag::element::a>(Element, context);
        else Load<svgpp::tag::element::svg>(Element, context);
        return context.Inherited();
    });
}

TFilledShape TSvgElementReader::ReadShape(xmlNode* Element, const TSvgInherited& Parent)
{
    return Named(Element, [&] {
        TElementContext context(Parent, FMaxError, FVerticesLeft);
        if (NameIs(Element, "path")) Load<svgpp::tag::element::path>(Element, context);
        else if (NameIs(Element, "rect")) Load<svgpp::tag::element::rect>(Element, context);
        else if (NameIs(Element, "circle")) Load<svgpp::tag::element::circle>(Element, context);
        else if (NameIs(Element, "ellipse")) Load<svgpp::tag::element::ellipse>(Element, context);
        else if (NameIs(Element, "polygon")) Load<svgpp::tag::element::polygon>(Element, context);
        else Load<svgpp::tag::element::polyline>(Element, context);
        TFilledShape shape = context.TakeShape();
        if (NameIs(Element, "polyline") && !context.EndsWhereItBegan()) shape.Rings.clear();
        return shape;
    });
}
