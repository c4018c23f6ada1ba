'Start Pravix Section
tablestart=0
'Start Pravix Sector1
'->ProfileClass=SinConstCurve
'->OutputType=Points
'->TableLength=12
'->MoveDistance=1.5E3
'->LeadIn%=15
'->LeadOut%=35
'->MoveType=None
'Stop Pravix Sector1
tablestart=tablestart+11
'Stop Pravix Section
