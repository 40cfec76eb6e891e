load cb.modified.pdb
bg_color white
hide
show cartoon
set label_font_id, 10
set sphere_color, yellow
set_color c1 = [0.192157,0,0.321569]
select seg1, (chain A and resi 5-13) or (chain B and resi \-2-\-2)
select curve1, chain y and resi 1
show spheres, curve1
alter curve1, vdw=0.2
rebuild
color c1, seg1
set_color c2 = [0.333333,0.380392,0.682353]
select seg2, chain B and resi \-2-4
select curve2, chain y and resi 2
show spheres, curve2
alter curve2, vdw=0.2
rebuild
color c2, seg2
